#include "GameMain/AES256.h"
#include "GameMain/SettingComponentExtend.h"
#include "Platform/Core/Files.h"
#include "Support/TestEngine.h"

namespace GameMain {
namespace {

struct DeploymentTest : Testing::EngineTest {
    void Override(std::string_view json) { WriteFileAtomically(dataFolder.Path() / "deployment.json", json); }
};

TEST_F(DeploymentTest, ShipsWithoutAServerAndWithTheSaltOfAllSaves) {
    EXPECT_EQ(Deployment().serverUrl, "");
    EXPECT_FALSE(Deployment().useTcp);
    EXPECT_EQ(Deployment().databaseSalt, "purl-two-knit") << "Existing saves cannot be read with another salt.";
}

TEST_F(DeploymentTest, TheDataFolderOverridesOnlyWhatItNames) {
    Override(R"({"tcpPort": 7000, "requestPassphrase": "up", "replyPassphrase": "down"})");

    EXPECT_EQ(Deployment().tcpPort, 7000);
    EXPECT_NE(Deployment().packageName, "");
    EXPECT_EQ(Cipher::Decrypt(CodeUtils::Encode("ping"), "up"), "ping");
    EXPECT_EQ(CodeUtils::Decode(Cipher::Encrypt("pong", "down")), "pong");
    EXPECT_EQ(CodeUtils::Decode("not Base64"), "");
}

TEST_F(DeploymentTest, AFaultIsNamedWithoutQuotingASecret) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"appKey": "hush)", "not JSON"},
        {R"(["hush"])", "expected an object"},
        {R"({"apKey": "hush"})", "apKey"},
        {R"({"tcpPort": "hush"})", "tcpPort"},
    };
    for (const auto& [json, named] : cases) {
        Override(json);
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

TEST_F(DeploymentTest, LongSettingsFallBackOnlyWhenUnreadable) {
    using namespace SettingComponentExtend;
    SetLong(Settings(), "big", -5'000'000'000);
    Settings().SetString("word", "abc");

    EXPECT_EQ(GetLong(Settings(), "big", 7), -5'000'000'000);
    EXPECT_EQ(GetLong(Settings(), "word", 7), 7);
    EXPECT_EQ(GetLong(Settings(), "missing", 7), 0);
}

} // namespace
} // namespace GameMain
