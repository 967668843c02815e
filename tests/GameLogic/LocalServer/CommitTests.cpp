// That the disk's wait stays out of the frame, and that nobody hears of a change before it is on the disk.

#include "SmallWorld.h"

#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/LocalServer/Storage/SaveFile.h"
#include "GameProto/Network/Routes.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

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

    using Disturbances = std::vector<std::pair<std::string, std::function<void()>>>;
    /// Whichever of the disk's writes, syncs or deletions fails, for however long, and however little room it has left.
    Disturbances EveryFailure() {
        Disturbances disturbances;
        for (int nth = 1; nth <= 24; ++nth) {
            disturbances.emplace_back(fmt::format("the {}th fails", nth), [this, nth] { disk.Fail(nth); });
            disturbances.emplace_back(fmt::format("full from the {}th", nth),
                                      [this, nth] { disk.Fail(nth, TestDisk::ForGood); });
        }
        for (int room = 0; room <= 64 * 1024; room += 1024)
            disturbances.emplace_back(fmt::format("room for {} bytes", room), [this, room] { disk.LeaveRoom(room); });
        return disturbances;
    }

    /// Whether each of the requests was answered Ok, in the order of the replies.
    std::vector<bool> AnsweredOk(const std::vector<std::pair<RouteType, std::string>>& requests) const {
        std::vector<bool> ok;
        for (const auto& [route, reply] : received)
            if (std::ranges::count(requests | std::views::keys, route) > 0)
                ok.push_back(
                    reply->GetReflection()->GetEnumValue(*reply, reply->GetDescriptor()->FindFieldByNumber(1)) == Ok);
        return ok;
    }

    /// The player's counters are what the disk holds, on the server and on the client.
    void ExpectCountersAsStored() {
        const std::optional<PlayerInfo> stored = SaveFile::ReadPlayer(SavePath(), Key);
        ASSERT_TRUE(stored);
        EXPECT_EQ(Server().Save().player->ToProtoCounter().ShortDebugString(),
                  stored->ToProtoCounter().ShortDebugString());
        EXPECT_EQ(Counters().ShortDebugString(), stored->ToProtoCounter().ShortDebugString());
    }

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

// A frame's requests go to the disk in one commit, and what the player did in one frame, such as a win and its rewards,
// stands or falls as one. Whichever of its writes, syncs or deletions fails, for however long, and however little room
// the disk has left, a reply says Ok only for a request whose change is on the disk, and the rows in memory and the
// client's counters are what the disk holds.
TEST_F(Commits, FailingDiskLeavesRepliesRowsAndCountersTrueToTheFile) {
    const std::vector<std::pair<RouteType, std::string>> requests = {{CMD_DaySign, "Day: 1"},
                                                                     {CMD_ScrewLevelStart, "LevelId: 1"},
                                                                     {CMD_ScrewLevelFinish, "LevelId: 1 Success: true"},
                                                                     {CMD_ScrewWinRewards, "LevelId: 1"}};
    NetworkRedrector::SetWaitForDisk(true);
    std::vector<std::vector<std::string>> saves;
    for (size_t count = 0; count <= requests.size(); ++count) {
        std::filesystem::remove(SavePath());
        Launch();
        SendInOneFrame({requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(count)});
        Pump();
        saves.push_back(DumpSave());
    }
    for (size_t count = 1; count < saves.size(); ++count)
        ASSERT_TRUE(saves[count] != saves[count - 1]) << TextName(requests[count - 1].first) << " has no effect";

    Log::SetConsoleLevel(LogLevel::Off);
    std::set<std::ptrdiff_t> outcomes;
    for (const auto& [name, disturb] : EveryFailure()) {
        SCOPED_TRACE(name);
        std::filesystem::remove(SavePath());
        Launch();
        received.clear();
        disturb();
        SendInOneFrame(requests);
        Pump();
        disk.Mend();
        Pump();
        const std::vector<bool> ok = AnsweredOk(requests);
        ASSERT_EQ(ok.size(), requests.size());
        const auto counted = std::ranges::find(ok, false) - ok.begin();
        outcomes.insert(counted);
        EXPECT_EQ(std::count(ok.begin() + counted, ok.end(), true), 0) << "a request counts after one that did not";
        ExpectCountersAsStored();
        EXPECT_TRUE(DumpSave() == saves[counted]) << counted << " requests count";
    }
    Log::SetConsoleLevel(LogLevel::Warning);
    // Even where the disk has room for the first requests alone, though not for all of them together.
    EXPECT_THAT(outcomes, ElementsAre(0, requests.size()));
}

// Frames that came while a commit was on its way are written together; when that fails, each frame's requests are
// written again on their own, so that the frames before the one that fails still count, and a frame never by halves.
TEST_F(Commits, FramesThatWaitedForTheDiskCountFrameByFrame) {
    const std::vector<std::vector<std::pair<RouteType, std::string>>> frames = {
        {{CMD_DaySign, "Day: 1"}},
        {{CMD_ScrewLevelStart, "LevelId: 1"}},
        {{CMD_ScrewLevelFinish, "LevelId: 1 Success: true"}, {CMD_ScrewWinRewards, "LevelId: 1"}}};
    std::vector<std::pair<RouteType, std::string>> requests;
    for (const auto& frame : frames)
        requests.insert(requests.end(), frame.begin(), frame.end());

    Log::SetConsoleLevel(LogLevel::Off);
    std::set<std::ptrdiff_t> outcomes;
    for (const auto& [name, disturb] : EveryFailure()) {
        SCOPED_TRACE(name);
        std::filesystem::remove(SavePath());
        Launch();
        received.clear();
        disk.HoldSyncs();
        for (const auto& frame : frames) {
            SendInOneFrame(frame);
            Frame();
            disk.AwaitHeldSync(); // the first frame's commit, while the others come
        }
        disturb();
        disk.ReleaseSyncs();
        AwaitDisk();
        Frame();
        disk.Mend();
        Pump();
        const std::vector<bool> ok = AnsweredOk(requests);
        ASSERT_EQ(ok.size(), requests.size());
        const auto counted = std::ranges::find(ok, false) - ok.begin();
        outcomes.insert(counted);
        EXPECT_EQ(std::count(ok.begin() + counted, ok.end(), true), 0) << "a request counts after one that did not";
        ExpectCountersAsStored();
        EXPECT_EQ(ok[2], ok[3]) << "the win and its rewards stand or fall together";
        EXPECT_THAT(Server().Save().screwInfo->unpaidWins, IsEmpty());
    }
    Log::SetConsoleLevel(LogLevel::Warning);
    EXPECT_THAT(outcomes, ElementsAre(0, 1, 2, 4)) << testing::PrintToString(outcomes);
}

// A new day that comes while a request's commit is on its way is counted on top of it, so it fails with it, and the
// next second brings the day round again, once.
TEST_F(Commits, NewDayBehindAFailedCommitFailsWithItAndComesRoundOnce) {
    Log::SetConsoleLevel(LogLevel::Off);
    NetworkRedrector::SetWaitForDisk(true);
    Launch();
    ASSERT_EQ(Code(CMD_DaySign, "Day: 1"), Ok);
    NetworkRedrector::SetWaitForDisk(false);
    received.clear();
    disk.HoldSyncs();
    SendInOneFrame({{CMD_ScrewLevelStart, "LevelId: 1"}});
    Frame();
    disk.AwaitHeldSync();
    WallClock::Shift(Day);
    engine->Step(0);
    WallClock::Shift(1);
    engine->Step(0);
    disk.FillUp();
    disk.ReleaseSyncs();
    AwaitDisk();
    Frame();
    disk.Mend();
    EXPECT_EQ(Last<S2C_ScrewLevelStart>(CMD_ScrewLevelStart).errcode(), Server_Error);
    const auto stored = SaveFile::ReadPlayer(SavePath(), Key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(Server().Save().player->ToProtoCounter().ShortDebugString(), stored->ToProtoCounter().ShortDebugString());
    EXPECT_EQ(Counters().ShortDebugString(), stored->ToProtoCounter().ShortDebugString());
    const int64_t dayBefore = stored->lastDayChangeAt;
    NetworkRedrector::SetWaitForDisk(true);
    Pass(1);
    const auto after = SaveFile::ReadPlayer(SavePath(), Key);
    ASSERT_TRUE(after);
    EXPECT_GT(after->lastDayChangeAt, dayBefore);
    EXPECT_EQ(Code(CMD_DaySign, "Day: 2"), Ok);
    EXPECT_NE(Code(CMD_DaySign, "Day: 2"), Ok);
    Pass(1);
    Pass(1);
    EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->lastDayChangeAt, after->lastDayChangeAt);
    EXPECT_NE(Code(CMD_DaySign, "Day: 3"), Ok);
    Log::SetConsoleLevel(LogLevel::Warning);
}

} // namespace
} // namespace Testing
