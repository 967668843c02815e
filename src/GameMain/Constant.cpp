/*
 * Holds the version text and the release gate for debug mode, both of which last for the run, and
 * builds the shared setting keys and the paths in the data folder.
 */
#include "GameMain/Constant.h"

#include "GameMain/DeploymentSettings.h"
#include "Platform/Core/Engine.h"

namespace GameMain {
namespace {

struct Version {
    std::string text = QH_VERSION;
};
PerRun<Version> version;

struct DebugModeGate {
    bool allowedInRelease = false;
};
PerRun<DebugModeGate> debugModeGate;

} // namespace

namespace Constant::Setting {

// The group "Music" gives "Setting.MusicMuted". These texts are stored keys, so a new format would
// lose the players' saved choices.
std::string SoundGroupMuted(std::string_view group) {
    return fmt::format("Setting.{}Muted", group);
}

std::string SoundGroupVolume(std::string_view group) {
    return fmt::format("Setting.{}Volume", group);
}

std::filesystem::path GetLocalDBPath() {
    return Engine::DataFolder() / "temp.db";
}

std::filesystem::path GetLocalTmpDBPath() {
    return Engine::DataFolder() / "archieve.tmp";
}

} // namespace Constant::Setting

bool TestConfig::IsDebugMode() {
#ifdef NDEBUG
    // Only builds with NDEBUG ask the gate; in others the deployment setting alone decides.
    if (!debugModeGate->allowedInRelease)
        return false;
#endif
    return Deployment().debugMode;
}

void TestConfig::AllowDebugModeInRelease() {
    debugModeGate->allowedInRelease = true;
}

const std::string& AppVersion() {
    return version->text;
}

void SetAppVersion(std::string text) {
    version->text = std::move(text);
}

} // namespace GameMain
