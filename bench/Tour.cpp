/*
 * Drives the game through a scripted player in an offscreen window and measures the frames it
 * draws. The player hands its frames to RunFrame, which steps the engine; the engine's render
 * phase calls Draw, which leaves its timings in members for RunFrame to gather into a FrameCost.
 * The remaining methods are stages of a visit: AwaitHome, then EnterLevel, Play, WatchWin after a
 * win, and LeaveLevel, which ends at home again.
 */
#include "Tour.h"

#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/LocalServer/Bridges.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/GameData.h"
#include "Measure.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Render/Camera.h"
#include "playtest/LevelBot.h"
#include "playtest/Script.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace Bench {

using Playtest::Player;

Tour::Tour(const std::filesystem::path& dataFolder)
    : _window(GlWindow::Place::Offscreen, "", Width, Height),
      _player({.dataFolder = dataFolder, .width = Width, .height = Height, .runFrame = [this](Engine& engine) {
                   RunFrame(engine);
               }}) {
    Rendering::Attach(*this);
    SoundComponent::Instance().SetDevice(OpenSpeakers());
    Engine::On(Phase::Render).Connect(_running, [this] { Draw(); });
}

void Tour::RunFrame(Engine& engine) {
    // Zero means no drawing at all, and is tested first because it cannot be a divisor. At 20,
    // frames 0, 20 and 40 are drawn and the rest only stepped.
    if (drawEvery == 0 || Time::Frame() % drawEvery != 0)
        return engine.Step(Player::FrameSeconds);
    // Called before the clock starts, so its cost stays out of wholeMs.
    Graphics();
    _held = false;
    FrameCost cost;
    _listMs = _submitMs = 0;
    _drawing = {};
    cost.startMs = NowMs();
    cost.wholeMs = TimeMs([&] {
        const double cpuBefore = ThreadCpuMs();
        const double stepMs = TimeMs([&] { engine.Step(Player::FrameSeconds, true); });
        // Processor time of this thread alone, less what Draw spent submitting: 9 ms with 4 of
        // them in submission leaves 5. The swap comes later and is not in it.
        cost.ownMs = ThreadCpuMs() - cpuBefore - _driverCpuMs;
        // Draw runs inside the step, so its two parts are taken out: a step of 12 ms with 3 for
        // listing and 4 for submitting leaves 5.
        cost.updateMs = stepMs - _listMs - _submitMs;
        cost.swapMs = TimeMs([&] {
            // A frame kept from the window is rasterised all the same.
            if (!_held)
                SDL_GL_SwapWindow(_window.Handle());
            // Keeps the wait for the GPU inside both swapMs and wholeMs.
            glFinish();
        });
    });
    cost.listMs = _listMs;
    cost.submitMs = _submitMs;
    cost.submitCpuMs = _driverCpuMs;
    cost.drawing = std::move(_drawing);
    for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms()) {
        if (form && form->Available() && form->Form())
            cost.forms.push_back(form->Form()->assetName);
    }
    cost.drawCalls = _stats.drawCalls;
    // Runs after the timing has ended, so a callback may draw a floor frame without adding to this
    // cost.
    if (onFrame)
        onFrame(cost);
}

void Tour::Draw() {
    std::vector<Batches> views;
    _listMs = TimeMs([&] { views = Rendering::ListScreen(); });
    // Taken after the listing, which therefore counts towards ownMs and not as the driver's.
    const double cpuBefore = ThreadCpuMs();
    _submitMs = TimeMs([&] {
        Graphics().BeginWindow(Width, Height, Screen::Size());
        _stats = Rendering::Draw(views, Graphics());
    });
    _held = Rendering::TakeHeldFrame();
    _driverCpuMs = ThreadCpuMs() - cpuBefore;
    _drawing = Graphics().Work();
}

void Tour::FirstStart() {
    RunScript(_player, std::filesystem::path(QH_SCENARIOS) / "common/first_start.play", _player.DataFolder() / "shots");
}

void Tour::AwaitHome() {
    // The wait ends at an empty string; other text says what is still missing.
    _player.WaitWhile([] { return Player::Find("UIMain") ? "" : "home does not come"; });
    _player.Wait(1);
    CloseDialogs();
}

void Tour::EnterLevel(int level) {
    LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(level);
    if (!GameData::Instance().CanStartLevel())
        C2LBridge::C2LHandler().AddLive(1, UsageType{}, "bench");
    _player.Wait(0.2f);
    CloseDialogs();
    SceneTransition::SwitchMapScene();
    _player.WaitWhile([&] {
        const Ref<ScrewSceneManager> scene = ScrewSceneManager::Instance();
        // The level number rules out a scene left from another level. IsLevelComplete must hold
        // before play begins, so it does not mean a win here.
        const bool ready =
            scene && scene->CurLevel() == level && scene->IsLevelComplete() && scene->Ropes()->IsAtRest();
        return ready ? "" : fmt::format("level {} does not start", level);
    });
    _player.Wait(1);
    CloseDialogs();
}

// Needs a level already entered. False means the attempt ended in a revive; a stop through
// isEnough returns true as long as no revive is pending.
bool Tour::Play(const std::function<bool()>& isEnough) {
    constexpr float LongestAttempt = 600;
    const Ref<ScrewSceneManager> scene = ScrewSceneManager::Instance();
    Playtest::CarefulBot bot(1);
    _player.WaitWhile(
        [&] {
            // Tested before the bot acts, so it makes no move once the attempt is over.
            if (scene->Director()->GetRemainScrewCount() == 0 || scene->Ropes()->InRevive() || (isEnough && isEnough()))
                return "";
            bot.Act();
            return "the bot is stuck";
        },
        LongestAttempt);
    return !scene->Ropes()->InRevive();
}

void Tour::WatchWin() {
    constexpr float CelebrationSeconds = 6;
    _player.WaitWhile([] {
        const bool shown = Player::Find("UIScrewWinPanel") || Player::Find("UILevelChestReward");
        return shown ? "" : "the win is not shown";
    });
    _player.Wait(CelebrationSeconds);
}

void Tour::LeaveLevel() {
    CloseDialogs();
    SceneTransition::SwitchDressUpScene();
    AwaitHome();
}

void Tour::CloseDialogs() {
    // Repeats until a pass closes nothing, which also catches forms that open in the two frames
    // between passes. Even with nothing to close, two frames go by.
    for (bool closedAny = true; std::exchange(closedAny, false); _player.Step(2)) {
        for (const Ref<UIFormLogic>& form : GameModule::UI().GetAllLoadedUIForms()) {
            if (!form || form == UIExtension::GetUIForm(EUIFormType::UIMain) ||
                form == UIExtension::GetUIForm(EUIFormType::UIScrewTopBar))
                continue;
            UIExtension::CloseUIForm(*form);
            closedAny = true;
        }
    }
}

} // namespace Bench
