// Whatever the game reads may be damaged. It may then refuse, but never crash, hang or lose the save.

#include "GameLogic/Screw/PsdExportData.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Core/Files.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Support/GameLogic/Mutator.h"
#include "Support/GameLogic/SavedGameTest.h"

namespace Testing {
namespace {

using namespace GameLogic;
namespace fs = std::filesystem;

class MutationTest : public SavedGameTest {
protected:
    // Damaged input would flood the console with complaints. The level is shared by the whole
    // process, so the destructor sets it back for the tests that follow.
    MutationTest() { Log::SetConsoleLevel(LogLevel::Off); }
    ~MutationTest() override { Log::SetConsoleLevel(LogLevel::Warning); }

    std::size_t Below(std::size_t count) { return mutated.Below(count); }

    /// Damages one asset of the folder after another, each for a run of its own, and counts those that `load` refuses.
    int CountRefusals(std::string_view folder, std::string_view extension, int rounds,
                      const std::function<void(const std::string& name)>& load) {
        // Listed once, before anything is damaged. A file may be drawn again in a later round, so
        // the damaged copy is removed at the end of each.
        const std::vector<AssetFile> files = Assets::List(folder, extension);
        int refusals = 0;
        for (int round = 0; round < rounds; ++round) {
            const AssetFile& file = files.at(Below(files.size()));
            const std::string relative = file.name + std::string(extension);
            WriteAsset(relative, mutated(ReadFile(file.path)));
            // A new run, so that the load reads the damaged copy and not what an earlier run has
            // kept.
            Restart();
            try {
                load(file.name);
                // A loader may refuse by recording a fault or by throwing; either way the round
                // counts once.
                refusals += !TakeFaults().empty();
            } catch (const std::exception&) {
                ++refusals;
            }
            Restart();
            // Faults recorded while the damaged run was ending are dropped here, or they would
            // count for the next round.
            TakeFaults();
            fs::remove(assetFolder.Path() / relative);
        }
        return refusals;
    }

    // Each test has a fixture of its own and so starts from the same seed, which lets a failing
    // round be repeated.
    Mutator mutated{2025};
};

TEST_F(MutationTest, Tables) {
    // Some damage leaves a table valid, so not every round can end in a refusal. More than 10 of
    // 40 shows that the damage does reach the loader.
    EXPECT_GT(CountRefusals("Configs", ".json", 40, [](const std::string&) { TableMgr::Init(); }), 10);
}

TEST_F(MutationTest, TemplatesAndLevels) {
    const auto load = [this](const std::string& name) {
        Templates::Check(name);
        // A level is also loaded and run for a few steps, as damage that passes the check may only
        // tell once the scene is alive.
        if (name.starts_with("Levels")) {
            Scene::Load(name);
            Step(5);
        }
    };
    EXPECT_GT(CountRefusals("Templates", ".xml", 100, load), 25);
    EXPECT_GT(CountRefusals("Levels", ".xml", 40, load), 10);
}

TEST_F(MutationTest, Animations) {
    const auto load = [](const std::string& name) {
        // The name carries its folder, which these two loaders do not take: "Animations/Walk"
        // becomes "Walk". Reading the tag may throw by itself, and that counts as a refusal too.
        const std::string inFolder = name.substr(name.find('/') + 1);
        if (DataNode::Load(name).tag == "Skeleton")
            SkeletonData::Load(inFolder);
        else
            ClipSet::Load(inFolder);
    };
    EXPECT_GT(CountRefusals("Animations", ".xml", 80, load), 20);
}

TEST_F(MutationTest, Pictures) {
    const auto load = [](const std::string& name) { PsdExportData::Parse(*Assets::Read(name, ".json"), name); };
    EXPECT_GT(CountRefusals("Pictures", ".json", 20, load), 5);
}

TEST_F(MutationTest, ADamagedSaveOpensWholeOrIsLeftAlone) {
    ASSERT_NO_FATAL_FAILURE(MakeSave());
    const fs::path save = dataFolder.Path() / "temp.db";
    const std::string sound = ReadFile(save);
    for (int round = 0; round < 30; ++round) {
        // Most of the file is unused space, so aim at what is in use, and keep the pages in their places.
        std::string damaged = sound;
        const std::size_t at = sound.find_first_not_of('\0', Below(sound.size() - 100));
        // Damage may change the length of the piece. Cut to at most 64 bytes and laid over just as
        // many, it leaves the file's size and all later offsets as they were.
        const std::string patch = mutated(sound.substr(at, 64)).substr(0, 64);
        damaged.replace(at, patch.size(), patch);
        WriteFileAtomically(save, damaged);

        const bool opened = Launch();
        if (opened)
            EXPECT_EQ(CoinsNow(), Coins) << "round " << round;
        // Ends the run before the file is read back. A save that was refused must still hold
        // exactly the damaged bytes, so that nothing has been written over it.
        engine.reset();
        EXPECT_TRUE(opened || ReadFile(save) == damaged) << "round " << round;
    }
}

TEST_F(MutationTest, DamagedSettingsNeverCostTheSave) {
    ASSERT_NO_FATAL_FAILURE(MakeSave());
    WriteFileAtomically(dataFolder.Path() / "deployment.json", R"({"useTcp": false, "tcpPort": 0, "secretOffset": 3})");
    for (const char* name : {"preferences.json", "settings.json", "deployment.json"}) {
        const fs::path file = dataFolder.Path() / name;
        const std::string sound = ReadFile(file);
        for (int round = 0; round < 8; ++round) {
            WriteFileAtomically(file, mutated(sound));
            // The result is ignored, since a start with damaged settings may fail. What counts
            // comes after the rounds: with the sound file back in place, the save has to open with
            // its coins.
            Launch();
            engine.reset();
        }
        WriteFileAtomically(file, sound);
        ASSERT_TRUE(Launch()) << name;
        EXPECT_EQ(CoinsNow(), Coins) << name;
        engine.reset();
    }
}

TEST_F(MutationTest, EveryHttpReplyEndsInOneCallback) {
    HttpPeer peer;
    Deploy(peer.Address());
    const std::string reply = R"({"id": 12, "name": "Quill", "avatar": 1000000, "token": "t", "counter": {"coin": 5}})";
    const std::string envelope = R"({"data": "U2FsdGVkX18AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", "error_code": 0})";
    for (int round = 0; round < 60; ++round) {
        // Rounds 0, 3, 6 and so on damage the whole body as it is sent; the others damage only the
        // data within it.
        peer.On("/v1/login",
                round % 3 ? HttpPeer::Answer{mutated(reply)} : HttpPeer::Answer{.rawBody = mutated(envelope)});
        // Success and failure raise the same counter, so either is a valid end, but not both.
        int callbacks = 0;
        HttpRestful::PostProtobuf<S2C_HTTP_Login>(
            "/login", C2S_HTTP_Login(), [&](const S2C_HTTP_Login*) { ++callbacks; },
            [&](int, const std::string&) { ++callbacks; }, 1);
        ASSERT_TRUE(WaitFor([&] { return callbacks > 0; })) << "round " << round;
        // Gives a second callback the chance to arrive before the count is checked.
        Step(2);
        ASSERT_EQ(callbacks, 1) << "round " << round;
    }
}

TEST_F(MutationTest, AfterAnyTcpStreamTheNextConnectionWorks) {
    TcpPeer peer;
    Deploy("", &peer);
    int times = 0;
    // Registered once for all rounds, and counts only replies that carry the undamaged time.
    NetworkManager::AddEvent(CMD_SyncTime, Owner::Run(), [&](const S2C_SyncTime& reply) { times += reply.ts() == 77; });
    S2C_SyncTime time;
    time.set_ts(77);
    const std::string sound = TcpPeer::Frame{CMD_SyncTime, 0, time.SerializeAsString()}.Bytes();
    for (int round = 0; round < 60; ++round) {
        NetworkManager::Instance().Start("127.0.0.1", peer.Port());
        // In round 0 the peer must have seen one connection, in round 1 two: this tells the new
        // connection from the last one.
        ASSERT_TRUE(
            WaitFor([&] { return peer.Connections() > round && NetworkManager::Instance().SocketConnected(); }));
        times = 0;
        // An undamaged frame leads, so one reply is due whatever follows. It would be missed if
        // bytes of the previous stream were still waiting in front of it.
        peer.Send(sound + mutated(sound + TcpPeer::Frame{CMD_UserInfo, 0, "\x08\x01\x12\x02hi"}.Bytes() + sound));
        peer.Drop();
        ASSERT_TRUE(WaitFor([&] { return !NetworkManager::Instance().SocketConnected(); })) << "round " << round;
        // The damaged part may still contain whole SyncTime frames, hence at least one and not
        // exactly one.
        EXPECT_GE(times, 1) << "round " << round;
    }
}

} // namespace
} // namespace Testing
