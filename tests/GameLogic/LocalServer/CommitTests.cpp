// That the disk's wait stays out of the frame, and that nobody hears of a change before it is on the disk.

#include "SmallWorld.h"

#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/LocalServer/Storage/SaveFile.h"
#include "GameProto/Network/Routes.h"
#include "Platform/Core/Log.h"

namespace Testing {
namespace {

using testing::HasSubstr;

class Commits : public SmallWorld {
protected:
    Commits() { NetworkRedrector::SetWaitForDisk(false); }
    ~Commits() override { NetworkRedrector::SetWaitForDisk(true); }

    /// Queues requests, as the client does within one frame.
    static void SendInOneFrame(const std::vector<std::pair<RouteType, std::string>>& requests) {
        for (const auto& [route, text] : requests) {
            const std::unique_ptr<NetMessage> message(FindRoute(route)->request->New());
            ParseText(text, *message);
            NetworkManager::SendMessage(route, *message);
        }
    }
    static void Frame() { NetworkRedrector::Instance().Update(); }
    static void AwaitDisk() { Server().Work().Settle(true); }

    std::vector<std::string> Replies() const {
        std::vector<std::string> replies;
        for (const auto& [route, message] : received)
            replies.push_back(fmt::format("{} {}", TextName(route), message->ShortDebugString()));
        return replies;
    }
};

TEST_F(Commits, FramesGoOnWhileTheReplyWaitsForItsCommit) {
    Launch();
    received.clear();
    disk.HoldSyncs();
    SendInOneFrame({{CMD_DaySign, "Day: 1"}});
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_THAT(received, IsEmpty());
    EXPECT_EQ(Counters().coin(), 100);

    disk.ReleaseSyncs();
    AwaitDisk();
    EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->coin, 101);
    EXPECT_THAT(received, IsEmpty()) << "replies are delivered by a frame";
    Frame();
    EXPECT_EQ(Last<S2C_DaySign>(CMD_DaySign).errcode(), Ok);
    EXPECT_EQ(Counters().coin(), 101);
}

// A refusal writes nothing, yet it may not overtake a reply still on its way.
TEST_F(Commits, RepliesKeepTheOrderOfTheirRequests) {
    const std::vector<std::pair<RouteType, std::string>> requests = {
        {CMD_DaySign, "Day: 1"},
        {CMD_DaySignAccumulate, "Day: 2"},
        {CMD_ScrewLevelStart, "LevelId: 1"},
        {CMD_ScrewLevelFinish, "LevelId: 1 Success: true"}};
    NetworkRedrector::SetWaitForDisk(true);
    Launch();
    received.clear();
    SendInOneFrame(requests);
    Pump();
    const auto inFrame = Replies();
    ASSERT_THAT(inFrame, testing::Contains(HasSubstr("DaySignAccumulate ErrCode: Not_Ok")));
    const auto saved = DumpSave();

    NetworkRedrector::SetWaitForDisk(false);
    std::filesystem::remove(SavePath());
    Launch();
    received.clear();
    disk.HoldSyncs();
    SendInOneFrame(requests);
    Frame();
    Frame();
    EXPECT_THAT(received, IsEmpty());
    disk.ReleaseSyncs();
    AwaitDisk();
    Frame();
    EXPECT_EQ(Replies(), inFrame);
    EXPECT_EQ(DumpSave(), saved);
}

// The units after the one whose commit failed were handled on its rows, so they fail with it; one whose rules failed
// is answered as such, once.
TEST_F(Commits, FailedCommitAnswersServerErrorAndChangesNothing) {
    Log::SetConsoleLevel(LogLevel::Off);
    Launch();
    const auto before = DumpSave();
    const pb::PlayerCounter counters = Counters();
    received.clear();
    disk.HoldSyncs();
    SendInOneFrame({{CMD_DaySign, "Day: 1"}, {CMD_ScrewLevelStart, "LevelId: 1"}, {CMD_DaySign, "Day: 1"}});
    Frame();
    int brokenAnswered = 0;
    Server().TransactInBackground([] { throw SaveError("a broken rule"); }, [&] { ++brokenAnswered; });
    // The first commit waits at its first sync, so that everything above is behind it when it fails.
    disk.AwaitHeldSync();
    disk.FillUp();
    disk.ReleaseSyncs();
    AwaitDisk();
    Frame();
    EXPECT_TRUE(disk.Mend());
    Log::SetConsoleLevel(LogLevel::Warning);

    ASSERT_THAT(ReceivedRoutes(), ElementsAre(CMD_DaySign, CMD_ScrewLevelStart, CMD_DaySign));
    for (const auto& [route, reply] : received)
        EXPECT_THAT(reply->ShortDebugString(), HasSubstr("ErrCode: Server_Error"));
    EXPECT_EQ(brokenAnswered, 1);
    EXPECT_EQ(DumpSave(), before);
    EXPECT_EQ(Counters().ShortDebugString(), counters.ShortDebugString());
    EXPECT_EQ(Server().Save().player->coin, 100);

    received.clear();
    SendInOneFrame({{CMD_DaySign, "Day: 1"}});
    Frame();
    AwaitDisk();
    Frame();
    EXPECT_EQ(Last<S2C_DaySign>(CMD_DaySign).errcode(), Ok);
    EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->coin, 101);
}

// A commit lasts long enough here that what comes right after the frame finds it on its way.
TEST_F(Commits, WhatComesNextWaitsForTheCommitOnItsWay) {
    const std::function<void()> nexts[] = {[&] { Give("Counter {Diamond: 5}"); }, [&] { engine->SetPaused(true); }};
    for (const auto& next : nexts) {
        SCOPED_TRACE(&next - nexts);
        std::filesystem::remove(SavePath());
        Launch();
        disk.SlowSyncs(std::chrono::milliseconds(20));
        received.clear();
        SendInOneFrame({{CMD_DaySign, "Day: 1"}});
        Frame();
        next();
        EXPECT_TRUE(Server().Work().IsSettled());
        disk.SlowSyncs({});
        const std::optional<PlayerInfo> player = SaveFile::ReadPlayer(SavePath(), Key);
        ASSERT_TRUE(player);
        EXPECT_EQ(player->coin, 101);
        Frame();
        ASSERT_THAT(ReceivedRoutes(), testing::Contains(CMD_DaySign));
        // The sign-in's reply is first; the direct call's counter follows it.
        EXPECT_EQ(ReceivedRoutes().back() == CMD_PlayerCounter, &next == nexts);
    }
}

} // namespace
} // namespace Testing
