/*
 * Checks how the settings in `deployment.json` are read, refused and laid over the built-in
 * values. A test writes the file into the fixture's data folder and calls `Deployment()`, which
 * either returns the settings or throws an `Error` whose text is then examined. A file that has
 * been accepted stays in force for the run, so tests that try several files restart the engine in
 * between. The last test is about something else: how 64-bit numbers are kept in the settings
 * store.
 */
#include "GameMain/AES256.h"
#include "GameMain/SettingComponentExtend.h"
#include "Platform/Core/Files.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

#include <functional>
#include <sys/stat.h>

namespace GameMain {
namespace {

struct DeploymentTest : Testing::EngineTest {
    void Override(std::string_view json) { WriteFileAtomically(dataFolder.Path() / "deployment.json", json); }

    /// In a run of its own, so that a file accepted before it cannot stand in for it.
    void OverrideAfresh(std::string_view json) {
        Restart();
        Override(json);
    }
};

TEST_F(DeploymentTest, ShipsWithoutAServerAndWithTheSaltOfAllSaves) {
    EXPECT_EQ(Deployment().serverUrl, "");
    EXPECT_FALSE(Deployment().useTcp);
    EXPECT_EQ(Deployment().databaseSalt, "purl-two-knit") << "Existing saves cannot be read with another salt.";
}

TEST_F(DeploymentTest, TheDataFolderOverridesOnlyWhatItNames) {
    Override(R"({"tcpPort": 7000, "requestPassphrase": "up", "replyPassphrase": "down"})");

    EXPECT_EQ(Deployment().tcpPort, 7000);
    // The file does not name `packageName`, so the built-in value must still show through.
    EXPECT_NE(Deployment().packageName, "");
    // The two passphrases serve opposite directions. `Encode` uses `requestPassphrase` and
    // `Decode` uses `replyPassphrase`, so each is checked against `Cipher` with the passphrase
    // given outright. If the two were swapped, both lines would fail.
    EXPECT_EQ(Cipher::Decrypt(CodeUtils::Encode("ping"), "up"), "ping");
    EXPECT_EQ(CodeUtils::Decode(Cipher::Encrypt("pong", "down")), "pong");
    // Undecodable text gives an empty string and no exception.
    EXPECT_EQ(CodeUtils::Decode("not Base64"), "");
}

TEST_F(DeploymentTest, AFaultIsNamedWithoutQuotingASecret) {
    // Each file carries the same marker word where a secret might stand. The second member is what
    // the message has to contain, so that the fault can be found without the value being repeated.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"appKey": "hush)", "not JSON"},
        {R"(["hush"])", "expected an object"},
        {R"({"apKey": "hush"})", "apKey"},
        {R"({"tcpPort": "hush"})", "tcpPort"},
        {R"({"appKey": "hush"})", "appKey"},
        {R"({"serverUrl": "https://hush", "serverUrl": "https://hush"})", "serverUrl\" is named twice"},
    };
    for (const auto& [json, named] : cases) {
        OverrideAfresh(json);
        try {
            Deployment();
            ADD_FAILURE() << "accepted " << json;
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(named), std::string::npos) << message;
            EXPECT_EQ(message.find("hush"), std::string::npos) << message;
        }
    }
}

TEST_F(DeploymentTest, WhatIsNotASmallPlainFileIsRefusedUnreadAndNamed) {
    const auto own = [&] { return dataFolder.Path() / "deployment.json"; };
    const std::pair<std::function<void()>, const char*> cases[] = {
        // A pipe that no one writes would block the start for good; a device would be read without end.
        {[&] { ASSERT_EQ(mkfifo(own().c_str(), 0600), 0); }, "not a plain file"},
        {[&] { std::filesystem::create_symlink("/dev/zero", own()); }, "not a plain file"},
        {[&] { std::filesystem::create_directory(own()); }, "not a plain file"},
        {[&] { Override(R"({"supportAddress": ")" + std::string(70'000, 'a') + "@example.org\"}"); }, "larger than"},
    };
    for (const auto& [make, named] : cases) {
        Restart();
        // `mkfifo` and `create_symlink` fail when the name is already taken, so the name is
        // cleared first. `remove_all` deletes a link itself and leaves its target alone.
        std::filesystem::remove_all(own());
        make();
        EXPECT_THAT([] { Deployment(); }, testing::ThrowsMessage<Error>(testing::AllOf(
                                              testing::HasSubstr("deployment.json"), testing::HasSubstr(named))));
    }
    // A link to a plain file is read as the file.
    Restart();
    std::filesystem::remove_all(own());
    WriteFileAtomically(dataFolder.Path() / "real.json", R"({"supportAddress": "help@example.org"})");
    std::filesystem::create_symlink(dataFolder.Path() / "real.json", own());
    EXPECT_EQ(Deployment().supportAddress, "help@example.org");
}

TEST_F(DeploymentTest, AValueThatItsSettingCannotMeanIsNamedWithItsFile) {
    // Far more digits than any integer type can hold. The number has to be refused as out of
    // range, and the limit on the message length below shows that it is not quoted in full.
    const std::string digits(5000, '7');
    const std::pair<std::string, const char*> cases[] = {
        // Without a port the connection is never tried, and the start would wait for it for ever.
        {R"({"useTcp": true, "tcpHost": "127.0.0.1", "tcpPort": 0})", "tcpPort"},
        {R"({"useTcp": true, "tcpHost": "127.0.0.1", "tcpPort": -3})", "tcpPort"},
        {R"({"useTcp": true, "tcpPort": 7000})", "tcpHost"},
        {R"({"useTcp": true, "tcpHost": "game.example", "tcpPort": 7000})", "tcpHost"},
        {R"({"tcpPort": 65536})", "tcpPort"},
        {R"({"tcpPort": 4294974296})", "tcpPort"}, // 7000 more than an int holds
        {R"({"tcpPort": 7000.5})", "tcpPort"},
        {R"({"secretOffset": )" + digits + "}", "secretOffset"},
        {R"({"placeholderAdSeconds": -)" + digits + "}", "placeholderAdSeconds"},
        {R"({"secretOffset": 11})", "secretOffset"},
        {R"({"placeholderAdSeconds": -1})", "placeholderAdSeconds"},
        {R"({"serverUrl": "file:///etc/passwd"})", "serverUrl"},
        {R"({"serverUrl": "/etc/passwd"})", "serverUrl"},
        {R"({"serverUrl": "https://"})", "serverUrl"},
        {R"({"cdnUrl": "ftp://files.example"})", "cdnUrl"},
        {R"({"termsUrl": "javascript:void"})", "termsUrl"},
        {R"({"analyticsUrl": "https://in.example/a b"})", "analyticsUrl"},
        {R"({"packageName": "org.game\r\nguid: x"})", "packageName"},
        {R"({"packageName": ""})", "packageName"},
        {R"({"supportAddress": "help@example.org?bcc=all@example.org"})", "supportAddress"},
        {R"({"supportAddress": "help"})", "supportAddress"},
    };
    for (const auto& [json, named] : cases) {
        OverrideAfresh(json);
        try {
            Deployment();
            ADD_FAILURE() << "accepted " << json.substr(0, 80);
        } catch (const Error& error) {
            // The key must appear in quotes after the file name, so a message that blames a
            // different key does not pass.
            EXPECT_THAT(error.what(), testing::ContainsRegex(fmt::format(R"(deployment\.json: .*"{}")", named)));
            EXPECT_LT(std::string_view(error.what()).size(), 200u);
        }
    }

    // No restart is needed, because the files before this one were refused and left nothing in
    // force. The values sit on the accepted side of the limits tried above: port 65535 against
    // 65536, offset 10 against 11, and 0 seconds against -1. A scheme in capitals and an IPv6
    // address are accepted too.
    Override(R"({"serverUrl": "HTTPS://play.example:8443/game/", "useTcp": true, "tcpHost": "::1", "tcpPort": 65535,
                 "appKey": "k3Zj4Ax4xW5qbEh9yw7tnG4dg4On", "secretOffset": 10, "supportAddress": "help@example.org",
                 "termsUrl": "http://example.org/terms?lang=en#top", "placeholderAdSeconds": 0})");
    EXPECT_EQ(Deployment().tcpPort, 65535);
    EXPECT_EQ(Deployment().serverUrl, "HTTPS://play.example:8443/game/");
}

TEST_F(DeploymentTest, LongSettingsFallBackOnlyWhenUnreadable) {
    using namespace SettingComponentExtend;
    // The value lies below the smallest 32-bit integer, about -2.1 billion, so it would be damaged
    // if it passed through an `int` on the way in or out.
    SetLong(Settings(), "big", -5'000'000'000);
    Settings().SetString("word", "abc");

    EXPECT_EQ(GetLong(Settings(), "big", 7), -5'000'000'000);
    EXPECT_EQ(GetLong(Settings(), "word", 7), 7);
    // The fallback of 7 is for a value that is present but unreadable. A missing setting gives 0
    // instead.
    EXPECT_EQ(GetLong(Settings(), "missing", 7), 0);
}

} // namespace
} // namespace GameMain
