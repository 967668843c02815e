/*
 * Plays one level with a bot, frame by frame and without the game's screens, and returns whether
 * it was won and how long it took. Play sets up the host and the engine, PlayToTheEnd builds a
 * small scene and runs the loop, and BareFlow stands between the level's director and its rope
 * manager, answering their callbacks. The callbacks set BareFlow's result, which ends the loop; a
 * reported fault ends it with an exception instead.
 */
#include "levelcheck/Attempt.h"

#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/InputController.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/OffscreenHost.h"
#include "playtest/LevelBot.h"

namespace Playtest {
namespace {

using RopeCommon::LevelToolType;

// Game time moves by this fixed step whatever the machine's speed, and together with the fixed
// clock start below it keeps an attempt repeatable.
constexpr float FrameSeconds = 1.0f / 30;
constexpr std::int64_t WallClockStart = 1736942400;

/// The level flow with nothing around it: no server, screens or effects, but their timing. The player has every tool
/// in plenty and watches every ad.
class BareFlow : public Component, public ILevelListener, public IRopeListener {
public:
    void Start(int levelId, int revives) {
        _revives = revives;
        _director = GetComponentInChildren<LevelDirector>();
        _goal = GetComponentInChildren<RopeManager>();
        // Both listeners are set before the level is loaded, so that no callback of the loading is
        // missed. Director and rope manager get the same picture.
        _director->SetListener(this);
        _goal->SetListener(this);
        const PaintDataPtr picture = PsdExportData::Load(TableMgr::Table().TbScrewLevel().Get(levelId).PaintName);
        _director->LoadLevel(levelId, picture);
        _goal->Init(levelId, picture);
        _goal->SetUIDepth(TopLayer);
    }

    // Empty while the level is still being played, so callers must tell "no result yet" from
    // false, which is a loss.
    std::optional<bool> Won() const { return _won; }

    void PressTool(LevelToolType tool) {
        // A press is dropped, not queued, while the UI is blocked, another tool awaits its reply
        // or the hammer is armed. The hammer makes no request here: it waits for a tap on a board,
        // and OnBoardClicked goes on from there.
        if (!_goal->CanClickUI() || _request.IsRunning() || IsHammerArmed())
            return;
        if (tool == LevelToolType::Hammer)
            ArmHammer(true);
        else if (tool == LevelToolType::Refresh)
            Request(tool, [this] { _director->UseLevelTool(static_cast<int>(LevelToolType::Refresh), true); });
        else if (tool == LevelToolType::Clear && _goal->TempOrder()->CanClear())
            Request(tool, [this] { _goal->ClearTmpOrder(); });
        else if (tool == LevelToolType::Coil && _goal->TempOrder()->CanAddSlot())
            Request(tool, [this] { _goal->TempOrder()->OnUnlockTmp(); });
    }

private:
    static constexpr int TopLayer = 2000;
    /// The server's answer to a tool takes two frames, in which the player may go on tapping.
    static constexpr float ReplySeconds = 2 * FrameSeconds;
    static constexpr float ReviveSeconds = 2;

    void Request(LevelToolType tool, Action action) {
        // The action is captured by value, as it runs long after this call has returned. For
        // Refresh it runs 2 frames plus 2.2 seconds after the press, about 2.27 seconds in all.
        _request = Timer::After(this, ReplySeconds, [this, tool, action] { UseGoodFunc(tool, action); });
    }

    static bool IsHammerArmed() { return InputController::Instance()->EditState() == ScrewEditState::Board; }

    static void ArmHammer(bool armed) {
        // The edit state and the UI test belong together and must be switched as a pair.
        // IsHammerArmed reads the state back from the controller, so there is no second flag to
        // keep in step.
        InputController::Instance()->SetEditState(armed ? ScrewEditState::Board : ScrewEditState::Screw);
        InputController::Instance()->SetJudgeUI(!armed);
    }

    bool OnScrewClicked(Ref<ScrewItem> screw, Action, Action removeAction) override {
        // The rope manager decides first. If it turns the screw down, nothing may be removed; if
        // it takes it, the box colours are adjusted after the removal, so that they are worked out
        // without that screw.
        if (!_goal->OnScrewClicked(screw))
            return false;
        removeAction();
        _director->CurrentLevel()->AdjustBoxColorLayerCountOnScrewRemoved();
        return true;
    }

    void OnBoardClicked(Ref<BoardItem> board, const std::vector<HammerScrewInfo>&) override {
        if (!board)
            return;
        // Disarming at once, before the reply, keeps a second tap from using the same hammer
        // again. GrantHammer runs when the reply comes, not at the tap, and its screws are cleared
        // a further second later.
        ArmHammer(false);
        _request = Timer::After(this, ReplySeconds, [this] {
            UseGoodFunc(LevelToolType::Hammer,
                        [this, screws = _director->GrantHammer()] { _goal->ClearBoardColor(screws); });
        });
    }

    void UseGoodFunc(LevelToolType tool, Action action) override {
        constexpr float EffectTail = 0.4f;
        const float delay = tool == LevelToolType::Clear     ? 0.7f
                            : tool == LevelToolType::Hammer  ? 1.0f
                            : tool == LevelToolType::Refresh ? 2.2f
                                                             : 0;
        // The tool is switched on now, acts after its delay and is switched off 0.4 seconds after
        // that: for Clear at 0, 0.7 and 1.1 seconds.
        _goal->UseToolFunc(tool, true);
        Timer::After(this, delay, action);
        Timer::After(this, delay + EffectTail, [this, tool] { _goal->UseToolFunc(tool, false); });
    }

    void OfferRevive(int, Action reviveAction, Action failAction) override {
        // The count is tested before it is lowered: with 2 revives the first two offers are taken
        // and the third fails, and with 0 the first one fails.
        ArmHammer(false);
        (_revives-- > 0 ? reviveAction : failAction)();
    }

    std::vector<ColorIndex> GetCurrentBoxColors() override { return _goal->GetCurrentBoxColors(); }
    std::vector<BoxScrewInfo> GetCurrentBoxScrewInfo() override { return _goal->GetCurrentBoxScrewInfo(); }
    Rect GetScrewAreaRect() override { return _goal->GetScrewAreaRect(); }
    void OnScrewFinished() override { _goal->OnScrewFinished(); }
    void OnLevelInitCompleted() override { _goal->InitAnim(); }
    // The fault is picked up by the loop in PlayToTheEnd after the current step, which throws it
    // as an error.
    void OnLevelLoadFailed() override { ReportFault("the level does not load"); }

    void SuccessFunc() override { _won = true; }
    void FailFunc() override { _won = false; }
    void ReviveFunc(Action action) override { Timer::After(this, ReviveSeconds, action); }
    void ShowRewardedAd(const std::string&, Action onReward) override { onReward(); }
    bool IsPaintHeldBack() override { return false; }
    void UpdateExp(float, Vec2) override {}
    void FinishOrderAddDiamond(Vec2) override {}
    void RefreshToolList() override {}
    void OnLevelLost(int) override {}
    void ShowToast(const std::string&) override {}

    Ref<LevelDirector> _director;
    Ref<RopeManager> _goal;
    Timer _request;
    int _revives = 0;
    std::optional<bool> _won;
};

Outcome PlayToTheEnd(const Attempt& attempt, Engine& engine) {
    constexpr int MostRevives = 3;
    TableMgr::Init();
    const Ref<BareFlow> flow = Templates::Instantiate(DataNode::Parse(R"(
        <Node name="Scene">
          <Node name="Camera"><Camera background="#000000"/></Node>
          <Node name="Canvas"><Canvas camera="@Camera"/><GraphicRaycaster/><Node use="Screw/PlayArea"/></Node>
          <Node name="Puzzle" use="Screw/Board"><LevelDirector m_ScrewCamera="@Camera"/></Node>
        </Node>)",
                                                                      "levelcheck"))
                                   ->AddComponent<BareFlow>();
    engine.Step(FrameSeconds);
    // A reckless attempt gets 0 to 3 revives, fixed by seed and level: seed 5 and level 2 give 7 %
    // 4 = 3. A careful one gets none, so its first failure is final.
    flow->Start(attempt.levelId, attempt.reckless ? (attempt.seed + attempt.levelId) % (MostRevives + 1) : 0);

    std::unique_ptr<LevelBot> bot;
    if (attempt.reckless)
        bot = std::make_unique<RecklessBot>(attempt.seed, [flow](LevelToolType tool) { flow->PressTool(tool); });
    else
        bot = std::make_unique<CarefulBot>(attempt.seed);

    // The loop tests whether there is a result, not whether it is a win. Faults are taken after
    // each step and before that test, so a fault in the very step that wins still fails the
    // attempt. There is no frame limit here.
    while (!flow->Won()) {
        bot->Act();
        engine.Step(FrameSeconds);
        if (const auto faults = TakeFaults(); !faults.empty())
            throw Error("{}", faults.front());
        bot->CheckLevel();
    }
    return {*flow->Won(), static_cast<float>(Time::Now())};
}

} // namespace

Outcome Play(const Attempt& attempt) {
    // The host is declared before the engine and so outlives it.
    OffscreenHost host;
    // The level is part of the seed, or all levels would begin with the same draws.
    Engine engine({attempt.dataFolder, attempt.assetFolders, attempt.seed * 100003 + attempt.levelId, WallClockStart});
    host.Attach();
    const auto takePicture = [&] {
        if (!attempt.screenshot.empty())
            host.Screenshot(attempt.screenshot);
    };
    // The picture must be taken here, while the engine and its scene still exist; after the
    // rethrow both are gone.
    try {
        const Outcome outcome = PlayToTheEnd(attempt, engine);
        takePicture();
        return outcome;
    } catch (const Error&) {
        takePicture();
        throw;
    }
}

} // namespace Playtest
