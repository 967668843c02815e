#pragma once

#include "GameProto/Network/GameData.h"
#include "Support/Pointer.h"

#include <nlohmann/json.hpp>

namespace Testing {

using Json = nlohmann::ordered_json;
using Names = std::vector<std::string>;

/// Reads what one of the analytics files ("events", "app" or "attribution") of a data folder holds.
class AnalyticsFile {
public:
    AnalyticsFile(const std::filesystem::path& dataFolder, const std::string& name)
        : _path(dataFolder / "analytics" / (name + ".jsonl")) {}

    std::string Text() const;
    /// The events in order, without those that every start of the services brings.
    Names Events() const;
    /// The properties of each event of that name, without those that every event has.
    std::vector<Json> Find(std::string_view event) const;

private:
    std::vector<Json> Lines() const;

    std::filesystem::path _path;
};

/// The outside services that ship, without the rest of the game.
class ServicesTest : public PointerTest {
protected:
    /// Writes "remote_config.json" or "deployment.json"; before the services are first used.
    void WriteData(const char* name, std::string_view json);
    /// Goes through the consent, and waits for the remote values and the first ads.
    void StartServices();

    /// As if the server had sent it.
    template <class Message>
    static void Receive(GameProto::RouteType route, Message message) {
        GameProto::GameData::Instance().AddData({.routeId = route, .message = std::make_shared<Message>(message)});
    }
    /// The player has won every puzzle level before this one.
    static void ReachLevel(int levelId);

    AnalyticsFile events{dataFolder.Path(), "events"};
    AnalyticsFile app{dataFolder.Path(), "app"};
    AnalyticsFile attribution{dataFolder.Path(), "attribution"};
};

} // namespace Testing
