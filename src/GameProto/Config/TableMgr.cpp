/*
 * Loads the configuration tables into one shared set and hands it out. LoadTable has to succeed
 * before Table can be called, and SwitchLanguages, which replaces texts inside the loaded set,
 * depends on it too. A forced load destroys the old set together with its rows.
 */
#include "GameProto/Config/TableMgr.h"

#include "GameProto/GenConfig/TbLocalize.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Resource/Assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace GameProto::TableMgr {
namespace {

PerRun<std::unique_ptr<Tables>> tables;

std::string TableAsset(const std::string& jsonName) {
    return fmt::format("Configs{}_{}", Ver, jsonName);
}

} // namespace

void Init() {
    LoadTable(false);
}

bool IsInit() {
    return tables.IfMade() && *tables;
}

void LoadTable(bool bForce) {
    if (!bForce && IsInit())
        return;
    // Each table is made from its file as soon as that has been read, so an error is about the last file read.
    std::string lastRead;
    // The set is replaced only when the new one is complete, so a failed load leaves the earlier
    // one in place.
    try {
        *tables = std::make_unique<Tables>(
            [&](const std::string& jsonName) {
                lastRead = TableAsset(jsonName);
                return Assets::Read(lastRead, ".json").value_or("");
            },
            true);
    } catch (const TableError& error) {
        // A check across tables can fail after the last file was read, so a table named by the
        // error takes precedence: TbGoods leads to "merge_tbgoods".
        std::string file = lastRead;
        if (!error.Table().empty()) {
            std::string name(error.Table());
            std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
            file = TableAsset("merge_" + name);
        }
        throw TableError(fmt::format("Configs/{}.json: {}", file, error.what()));
    }
}

const Tables& Table() {
    if (!IsInit())
        throw TableError("The configuration tables are not loaded");
    return **tables;
}

void SwitchLanguages(std::string_view language) {
    if (language != "English" && language != "ChineseTraditional")
        return;
    const auto column = language == "English" ? &DRLocalize::English : &DRLocalize::ChineseTraditional;
    const TbLocalize& texts = Table().TbLocalize();
    (*tables)->TranslateText([&](const std::string& key, const std::string& text) {
        const DRLocalize* row = texts.GetOrDefault(key);
        // Without a row for the key, or a text in that column, the text passed in stays.
        return row ? (row->*column).value_or(text) : text;
    });
}

} // namespace GameProto::TableMgr
