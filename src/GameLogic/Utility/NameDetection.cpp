/*
 * Tidies and tests typed names with RE2 patterns. The three static functions need no loaded data
 * and share one set of white space. ExistBadWord depends on two lists that are read from text
 * assets on first use and then kept in the singleton.
 */
#include "GameLogic/Utility/NameDetection.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Resource/Assets.h"

#include <re2/re2.h>

namespace GameLogic {
namespace {

/// The inside of a character class. RE2's own \s knows only ASCII.
const std::string Space = R"(\s\v\x{85}\p{Z})";

// Compiles one pattern for each usable line. A missing asset reads as empty text and gives an
// empty list, so the next check tries to load it again.
std::vector<std::unique_ptr<RE2>> LoadList(std::string_view asset, bool literal) {
    RE2::Options options(RE2::Quiet);
    options.set_case_sensitive(false);
    // In literal mode the line "a.b" stands for just that text; otherwise its dot would match any
    // character.
    options.set_literal(literal);

    std::vector<std::unique_ptr<RE2>> list;
    const std::string text = Assets::Read(asset, ".txt").value_or("");
    for (const std::string_view line : Split(text, '\n')) {
        if (Trim(line).empty())
            continue;
        auto entry = std::make_unique<RE2>(Trim(line), options);
        if (entry->ok())
            list.push_back(std::move(entry));
        else
            Log::Warning("{}: skipped \"{}\": {}", asset, entry->pattern(), entry->error());
    }
    return list;
}

} // namespace

NameDetection::NameDetection() = default;
NameDetection::~NameDetection() = default;

std::string NameDetection::TrimSpace(std::string_view name) {
    std::string tidy(name);
    RE2::GlobalReplace(&tidy, "[" + Space + "]+", " ");
    return std::string(Trim(tidy));
}

bool NameDetection::ContainsForbiddenChars(std::string_view input) {
    // The raw text opens the character class and the last "]" closes it, so Space must stay
    // between them. A hyphen is forbidden here although IsNormalChar takes it.
    return RE2::PartialMatch(input, R"([~'"?,/<>`:@#$%^&*()+\-\\\[\]|.)" + Space + "]");
}

bool NameDetection::IsNormalChar(std::string_view name) {
    return RE2::FullMatch(name, R"([0-9a-zA-Z\-_)" + Space + "]+");
}

void NameDetection::PreLoadBadWordConfig() {
    if (_fullMatch.empty())
        _fullMatch = LoadList("cmn_bad_word", true);
    if (_regexMatch.empty())
        _regexMatch = LoadList("cmn_bad_word_regex", false);
}

bool NameDetection::ExistBadWord(std::string_view name) {
    PreLoadBadWordConfig();
    // The word "bad" catches "BAD" but not "badge"; as a pattern it catches both.
    return std::ranges::any_of(_fullMatch, [&](const auto& word) { return RE2::FullMatch(name, *word); }) ||
           std::ranges::any_of(_regexMatch, [&](const auto& pattern) { return RE2::PartialMatch(name, *pattern); });
}

} // namespace GameLogic
