/*
 * Reads analytics files back as JSON lines and brings up the outside services for a test. The file
 * is read afresh on every query, so a result shows what had been written by then.
 */
#include "Support/GameLogic/ServicesTest.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "Platform/Core/Files.h"

namespace Testing {

using namespace GameLogic;

// A file that does not exist yet counts as one without events.
std::string AnalyticsFile::Text() const {
    return std::filesystem::exists(_path) ? ReadFile(_path) : "";
}

std::vector<Json> AnalyticsFile::Lines() const {
    const std::string text = Text();
    std::vector<Json> lines;
    for (const std::string_view line : Split(text, '\n')) {
        // The newline that ends the last record leaves an empty piece, which is not JSON.
        if (!line.empty())
            lines.push_back(Json::parse(line));
    }
    return lines;
}

Names AnalyticsFile::Events() const {
    Names names;
    for (const Json& line : Lines()) {
        const std::string name = line.value("event", "");
        // Lines without an event name are left out too.
        if (!name.empty() && !name.starts_with("app_") && !name.starts_with("ump_"))
            names.push_back(name);
    }
    return names;
}

std::vector<Json> AnalyticsFile::Find(std::string_view event) const {
    std::vector<Json> found;
    for (const Json& line : Lines()) {
        // The erase works on the copy just stored in `found`. Each matching line must have
        // "properties".
        if (line.value("event", "") == event)
            found.emplace_back(line["properties"]).erase("is_debug");
    }
    return found;
}

void ServicesTest::WriteData(const char* name, std::string_view json) {
    WriteFileAtomically(dataFolder.Path() / name, json);
}

void ServicesTest::StartServices() {
    AdManager::Instance().Init();
    ASSERT_TRUE(StepUntil([] {
        return AdManager::Instance().IsConsentFlowFinished() &&
               RemoteConfigManager::Instance().RemoteConfigFetchFinished();
    }));
    Step(2);
}

void ServicesTest::ReachLevel(int levelId) {
    S2C_ScrewInfo reply;
    reply.mutable_info()->set_levelid(levelId);
    // Level 5 is reported as current with 4 as the highest, and level 1 with 0.
    reply.mutable_info()->set_levelmax(levelId - 1);
    Receive(CMD_ScrewInfo, reply);
}

} // namespace Testing
