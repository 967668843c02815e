#pragma once

#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameProto/Network/GameData.h"
#include "Support/GameLogic/TestDisk.h"
#include "Support/GameProto/NetworkTest.h"

namespace Testing {

/// A client and a local server with nothing else of the game around them. Requests are written in the protocol's text
/// format: `Ask<S2C_StoreBuy>(CMD_StoreBuy, "SlotId: 3")`. The clock stands still unless the test lets time pass.
class LocalServerTest : public NetworkTest {
protected:
    static constexpr char Key[] = "0123456789abcdef0123456789abcdef";
    static constexpr int64_t Day = 86400;

    /// Replaces a table, such as "TbGoods", from the next start on. Fields that a row leaves out are 0 or empty.
    void WriteTable(std::string_view table, std::string_view rowsJson);

    /// Begins a new run and starts the server in it.
    [[nodiscard]] bool TryLaunch(const std::string& key = Key);
    /// The same after some time away; the test fails when the start does.
    void Launch(int64_t secondsAway = 0);
    /// Lets time pass while the game runs.
    void Pass(int64_t seconds);
    /// Handles and delivers whatever is queued, without a frame.
    void Pump();

    void Send(pb::RouteType route, const google::protobuf::Message& request);
    void Send(pb::RouteType route, const std::string& request = {});
    /// The reply's code; -1 when none came.
    int Code(pb::RouteType route, const std::string& request = {});
    template <class Reply>
    Reply Ask(pb::RouteType route, const std::string& request = {}) {
        Send(route, request);
        return Last<Reply>(route);
    }
    /// The latest of `received` on a route; the test fails without one.
    template <class Reply>
    Reply Last(pb::RouteType route) const {
        const auto* reply = dynamic_cast<const Reply*>(FindLast(route));
        EXPECT_TRUE(reply) << "nothing came on route " << route;
        return reply ? *reply : Reply();
    }
    std::vector<int> ReceivedRoutes() const;

    /// Grants a reward, written in the text format, as a redeemed code does.
    void Give(const std::string& reward);
    void Redeem(const std::string& productId);

    /// The client's view.
    static GameProto::GameData& Client() { return GameProto::GameData::Instance(); }
    static pb::PlayerCounter Counters() { return Client().GetPlayerInfo()->counter(); }
    static int Goods(int goodsId) { return Client().GetBagGoodsCount(goodsId); }
    static LocalStorage::LocalStorageManager& Server() { return LocalStorage::LocalStorageManager::Instance(); }

    std::filesystem::path SavePath() const { return dataFolder.Path() / "temp.db"; }
    /// Runs SQL on the save over a connection of its own, and returns the first column.
    std::vector<std::string> Sql(const std::string& statement) const;
    /// Every row of the file as "table id json".
    std::vector<std::string> DumpSave() const;

    /// What has reached the client since the last `Send`, `Pass` or `Launch` began.
    std::vector<std::pair<pb::RouteType, std::shared_ptr<google::protobuf::Message>>> received;
    TestDisk disk;

private:
    const google::protobuf::Message* FindLast(pb::RouteType route) const;
};

/// Rows of a table, such as "TbGoods", as JSON: those given, with the fields they leave out at 0 or empty.
std::string FillRows(std::string_view table, std::string_view rowsJson);
/// Where the table's rows are read from, for `WriteAsset`.
std::string TablePath(std::string_view table);

/// A message from the protocol's text format; the test fails on a mistake in it.
void ParseText(const std::string& text, google::protobuf::Message& message);

template <class Message>
Message FromText(const std::string& text) {
    Message message;
    ParseText(text, message);
    return message;
}

} // namespace Testing
