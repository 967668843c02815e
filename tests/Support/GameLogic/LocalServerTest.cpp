/*
 * Runs a client and a local server in one process. A launch restarts the run, subscribes to
 * routes, and only then starts the server, so that replies to the start are caught too. Later
 * calls hand over a request, a reward or some passed time, pump the redirector, and leave copies
 * of what came back in `received`, which each of them clears first. Tables are written as JSON
 * rows filled up from the schema, and the save is inspected over a separate SQLite connection.
 */
#include "Support/GameLogic/LocalServerTest.h"

#include "GameBase/Utils.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/Routes.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Strings.h"
#include "Platform/Core/Time.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <google/protobuf/text_format.h>
#include <nlohmann/json.hpp>

namespace Testing {

using namespace LocalStorage;

namespace {

using Json = nlohmann::ordered_json;

// Test frames follow each other with no time between them, so each update waits for the commits of the update before,
// which a quiet machine's disk has finished by then. The tests of that wait turn it off.
const bool framesWaitForTheDisk = (NetworkRedrector::SetWaitForDisk(true), true);

/// For each table and nested value of the schema, an object with every field at 0 or empty.
const std::map<std::string, Json, std::less<>>& BlankRows() {
    // Built on the first call and kept for the whole process, as the schema is read only once.
    static const auto blanks = [] {
        std::map<std::string, Json, std::less<>> blanks{{"bool", false}, {"string", ""}, {"string?", nullptr}};
        const std::string schema = ReadFile(SourceFolder() / "src/GameProto/Config/Tables.schema");
        Json* current = nullptr;
        for (const std::string_view line : Split(schema, '\n')) {
            const auto words = SplitWords(line.substr(0, line.find('#')));
            if (words.empty())
                continue;
            // An unindented line begins a type. An enum leaves `current` null, which skips its
            // indented lines, and a field of that enum's type gets a plain 0.
            if (line.front() != ' ') {
                // Elements of a std::map keep their address, so the pointer survives the later
                // insertions.
                current = words[0] == "enum" ? nullptr : &blanks[std::string(words[1])];
            } else if (current && words[0] != "index" && words[0] != "key" && words[0] != "method" &&
                       words[0] != "required") {
                // A type is copied as it stands at this moment, so a nested one has to come before
                // its user in the schema; otherwise the field becomes 0. A line `int A, B in C`
                // sets A and B to 0, and any type ending in [] gives an empty array.
                const auto known = blanks.find(words[0]);
                const Json blank = words[0].ends_with("[]") ? Json::array()
                                   : known != blanks.end()  ? known->second
                                                            : Json(0);
                // The names, up to the range or the table that the numbers are keys of.
                for (const std::string_view name : words | std::views::drop(1) | std::views::take_while([](auto word) {
                                                       return word != "in" && word != "of";
                                                   }))
                    (*current)[std::string(name.substr(0, name.find(',')))] = blank;
            }
        }
        return blanks;
    }();
    return blanks;
}

} // namespace

// A mistake fails the test without stopping it; the caller goes on with whatever was parsed.
void ParseText(const std::string& text, NetMessage& message) {
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
}

// An unknown table throws. The given row is laid over the blank one as a JSON merge patch: {"Id":
// 3} changes only Id, a nested object is merged field by field, an array is replaced whole, and a
// null removes the field.
std::string FillRows(std::string_view table, std::string_view rowsJson) {
    Json rows = Json::array();
    for (const Json& given : Json::parse(rowsJson)) {
        rows.push_back(BlankRows().at(std::string(table)));
        rows.back().merge_patch(given);
    }
    return rows.dump();
}

// "TbGoods" becomes Configs/ConfigsV1_merge_tbgoods.json.
std::string TablePath(std::string_view table) {
    return fmt::format("Configs/ConfigsV1_merge_{}.json", ToLower(table));
}

void LocalServerTest::WriteTable(std::string_view table, std::string_view rowsJson) {
    WriteAsset(TablePath(table), FillRows(table, rowsJson));
}

bool LocalServerTest::TryLaunch(const std::string& key) {
    Restart();
    received.clear();
    TableMgr::Init();
    for (const Route& route : AllRoutes()) {
        // Replies on other routes never show up in `received`.
        if (route.bound && route.id > RouteSplit)
            NetworkManager::AddEvent(route.id, Owner::Run(), [this, id = route.id](const NetMessage& reply) {
                // The handler gets only a reference, so an empty message of the same type is made
                // and filled to keep the reply beyond this call.
                received.emplace_back(id, reply.New());
                received.back().second->CopyFrom(reply);
            });
    }
    const bool started = LocalServer::Instance().Init(key, 0);
    Pump();
    return started;
}

// The clock moves before the restart, so the new run already starts at the later time.
void LocalServerTest::Launch(int64_t secondsAway) {
    WallClock::Shift(secondsAway);
    EXPECT_TRUE(TryLaunch()) << LocalServer::Instance().InitError();
}

void LocalServerTest::Pass(int64_t seconds) {
    received.clear();
    WallClock::Shift(seconds);
    engine->Step(0);
    Pump();
}

// The second update waits for the commits that the first one began, so that what depends on them
// can come out within the same call.
void LocalServerTest::Pump() {
    NetworkRedrector::Instance().Update();
    NetworkRedrector::Instance().Update();
}

void LocalServerTest::Send(RouteType route, const NetMessage& request) {
    received.clear();
    NetworkManager::SendMessage(route, request);
    Pump();
}

// The route's entry supplies the type to parse into, so the route must be known and have a
// request. Empty text gives a message with all fields at their defaults.
void LocalServerTest::Send(RouteType route, const std::string& request) {
    const std::unique_ptr<NetMessage> message(FindRoute(route)->request->New());
    ParseText(request, *message);
    Send(route, *message);
}

// Reads field 1 by reflection, which works for any reply type whose field 1 is an enum.
int LocalServerTest::Code(RouteType route, const std::string& request) {
    Send(route, request);
    const NetMessage* reply = FindLast(route);
    return reply ? reply->GetReflection()->GetEnumValue(*reply, reply->GetDescriptor()->FindFieldByNumber(1)) : -1;
}

// The pointer belongs to `received` and is dead once that is cleared, for instance by the next
// `Send`.
const NetMessage* LocalServerTest::FindLast(RouteType route) const {
    for (const auto& [id, message] : received | std::views::reverse)
        if (id == route)
            return message.get();
    return nullptr;
}

std::vector<int> LocalServerTest::ReceivedRoutes() const {
    const auto routes = std::views::keys(received);
    return {routes.begin(), routes.end()};
}

// Goes straight to the bridge, with no request on a route.
void LocalServerTest::Give(const std::string& reward) {
    received.clear();
    C2LBridge::C2LHandler().AddReward(FromText<Reward>(reward), UsageCommon, "test");
    Pump();
}

void LocalServerTest::Redeem(const std::string& productId) {
    received.clear();
    C2LBridge::C2LHandler().OnGetCodeExchangeSkuReward(productId, "code-1");
    Pump();
}

// A statement that yields no rows, such as an update, still runs and returns an empty list.
std::vector<std::string> LocalServerTest::Sql(const std::string& statement) const {
    SQLite::Database file(SavePath().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    std::vector<std::string> values;
    for (SQLite::Statement query(file, statement); query.executeStep();)
        values.push_back(query.getColumn(0).getString());
    return values;
}

// Expects each table to have Id and Data columns. Data is decrypted with `Key`, the default of
// `TryLaunch`.
std::vector<std::string> LocalServerTest::DumpSave() const {
    SQLite::Database file(SavePath().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    std::vector<std::string> rows;
    for (SQLite::Statement tables(file, "select name from sqlite_master where type = 'table'"); tables.executeStep();) {
        const std::string table = tables.getColumn(0);
        for (SQLite::Statement row(file, "select Id, Data from " + table + " order by Id"); row.executeStep();)
            rows.push_back(fmt::format("{} {} {}", table, row.getColumn(0).getInt64(),
                                       Utils::Decrypt(row.getColumn(1).getString(), Key)));
    }
    return rows;
}

} // namespace Testing
