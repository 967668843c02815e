#pragma once

// The developers' panels. They change the player's state straight through the local server, each change one unit of
// work whose pushes reach the client as any reply's would, or send a request as if the game had sent it. They sit on
// the pages of `UIDebugScreen`, which opens only with `debugMode` on (see `TestConfig::IsDebugMode`).

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "Platform/Core/Timer.h"

#include <optional>
#include <string_view>

namespace Platform {
class Button;
class InputField;
class Text;
class Toggle;
} // namespace Platform

namespace GameLogic {

class UITabGroup;

namespace TestDoor {

/// The whole text, blanks around it aside, as a decimal int; nothing for any other text, one too large included.
std::optional<int> ReadNumber(std::string_view text);
/// The field's number; nothing without a field.
std::optional<int> ReadNumber(const Ref<Platform::InputField>& field);

/// Whether the local server runs, which the level, chest, streak, chapter and task commands need.
bool ServerRuns();

/// The text of a server time in seconds: "year-month-day hour:minute:second" in UTC, no number padded.
std::string DateTimeText(std::int64_t seconds);

} // namespace TestDoor

/// The level panel: jumps between levels, finishes or skips one, resets the streak and the level chests.
class UIScrewTestDoor : public Component {
public:
    /// The names that the anti-aliasing button cycles through.
    static constexpr std::string_view AntiAliasingNames[] = {"FXAA", "SMAA", "TAA"};

    /// The next anti-aliasing mode that the button names.
    int RoundIndex() const { return _roundIndex; }

    /// Fields: inputField, the ten buttons (levelJumpBtn, levelFinishBtn, streakingResetBtn, skipCurrentLevelBtn,
    /// cancelRopeAnim, antiAliasing, addPiggyDiamondBtn, resetChestBtn, prevLevelBtn, nextLevelBtn), txtAntiAliasing.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    /// Each time the page shows, the field shows the current level.
    void OnEnable() override;

private:
    static int CurrentLevel();
    void JumpTo(int levelId);
    /// One frame later, the field shows the current level; a new refresh replaces one that waits.
    void RefreshField();

    void OnLevelJump();
    void OnPrevLevel();
    void OnNextLevel();
    void OnSkipCurrentLevel();
    void OnLevelFinish();
    void OnAddPiggyDiamond();
    void OnResetChest();
    void OnStreakingReset();
    void OnCancelRopeAnim();
    /// The renderer has no anti-aliasing modes: this names the next one, and changes nothing that is drawn.
    void OnAntiAliasing();

    Ref<Platform::InputField> _inputField;
    Ref<Platform::Button> _levelJumpBtn;
    Ref<Platform::Button> _levelFinishBtn;
    Ref<Platform::Button> _streakingResetBtn;
    Ref<Platform::Button> _skipCurrentLevelBtn;
    Ref<Platform::Button> _cancelRopeAnim;
    Ref<Platform::Button> _antiAliasing;
    Ref<Platform::Button> _addPiggyDiamondBtn;
    Ref<Platform::Button> _resetChestBtn;
    Ref<Platform::Button> _prevLevelBtn;
    Ref<Platform::Button> _nextLevelBtn;
    Ref<Platform::Text> _txtAntiAliasing;
    int _roundIndex = 0;
    Timer _fieldRefresh;
};

/// The store panel: buys a slot for nothing, resets the store's day, refreshes its daily items.
class UIShopTestDoor : public Component {
public:
    /// Fields: inputField, storeBuyBtn, storeResetBtn, refreshDailyItemBtn, toggleMaxBtn, timeTxt.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    void OnStoreBuy();
    void OnStoreReset();
    void OnRefreshDailyItem();
    /// The ad mediation's debugger, at the next start.
    void OnToggleMax();

    Ref<Platform::InputField> _inputField;
    Ref<Platform::Button> _storeBuyBtn;
    Ref<Platform::Button> _storeResetBtn;
    Ref<Platform::Button> _refreshDailyItemBtn;
    Ref<Platform::Button> _toggleMaxBtn;
    Ref<Platform::Text> _timeTxt;
};

/// The dress-task panel: goes to a chapter or a task, opens a plot, and brings the next day.
class UITaskTestDoor : public Component {
public:
    /// The daily rollover, as if the clock had passed midnight.
    void OnClickDailyReset();

    /// Fields: inputFieldChapter, btnGotoChapter, inputFieldTask, btnGotoTask, inputFieldPlot, btnGotoTaskPlot; the
    /// method OnClickDailyReset.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    void OnGotoChapter();
    void OnGotoTask();
    void OnGotoTaskPlot();
    /// The character and the house of the chapter, where home shows them.
    static void ShowChapter(int chapterId);

    Ref<Platform::InputField> _inputFieldChapter;
    Ref<Platform::Button> _btnGotoChapter;
    Ref<Platform::InputField> _inputFieldTask;
    Ref<Platform::Button> _btnGotoTask;
    Ref<Platform::InputField> _inputFieldPlot;
    Ref<Platform::Button> _btnGotoTaskPlot;
};

/// The vibration panel: sets one value of the vibration tuning by its code.
class UIVibrateTest : public Component {
public:
    /// 1 to 3: the three times; 4: their amplitude; 51 to 58 and 71 to 78: the times and amplitudes of the rope wave's
    /// eight pulses; 100: the rope wave on (1) or off. Any other code changes nothing. Then logs the whole tuning.
    static void SetTuning(int code, int value);
    /// "Vibrate = " and the four values of the taps, then " WaveVibrate = " and those of the rope wave.
    static std::string TuningText();

    /// Fields: inputField (the code), inputField2 (the value), confirmBtn.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    /// A field that holds no number counts as 0.
    void OnConfirm();

    Ref<Platform::InputField> _inputField;
    Ref<Platform::InputField> _inputField2;
    Ref<Platform::Button> _confirmBtn;
};

/// The reward panel: grants and takes counters and goods. Every change has the usage `UsageCommon` and the reason
/// "TestDoor".
class UIRewardTestDoor : public Component {
public:
    /// In the order of the counter choice.
    enum class CounterChoice { Exp, Diamond, Coin, Live, Heart };

    CounterChoice Choice() const { return _choice; }
    void SetChoice(CounterChoice choice) { _choice = choice; }

    /// Grants the field's count of the chosen counter, when it is above 0.
    void AddCounter();
    /// Takes all of the chosen lives, coins or diamonds; experience and hearts are never taken.
    void ClearCounter();
    void ClearLive() { Clear(CounterChoice::Live); }
    void ClearDiamond() { Clear(CounterChoice::Diamond); }
    void ClearCoin() { Clear(CounterChoice::Coin); }
    /// Grants the field's count of the goods, when they exist and the count is above 0.
    void AddGoods();
    /// Takes the whole count of the goods from the bag.
    void ClearGoods();

    /// Fields: counterTypeDropdown (a toggle for each choice, in their order, one group), counterNumField,
    /// goodsIdField, goodsNumField; the methods above.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    void Clear(CounterChoice choice);
    /// Follows the toggles of the choice.
    void OnChoiceChanged();

    std::vector<Ref<Platform::Toggle>> _counterTypeDropdown;
    Ref<Platform::InputField> _counterNumField;
    Ref<Platform::InputField> _goodsIdField;
    Ref<Platform::InputField> _goodsNumField;
    CounterChoice _choice = CounterChoice::Exp;
};

/// The limited-gift panel. The save keeps no limited gifts, so none of its commands changes anything; each says so.
class UILimitGiftDoor : public Component {
public:
    void OnClickAddGift() { SayNothingChanges(); }
    void OnClickClearAll() { SayNothingChanges(); }
    void OnClickTags() { SayNothingChanges(); }
    void OnClickAddAllCounter() { SayNothingChanges(); }
    void OnClickAddAllGoods() { SayNothingChanges(); }
    void OnClickAddAllLevel() { SayNothingChanges(); }

    /// Fields: inputField; the six methods.
    void Describe(Fields& fields) override;

private:
    static void SayNothingChanges();

    Ref<Platform::InputField> _inputField;
};

/// The screen that holds the six panels, one a page. It opens only with `debugMode` on; otherwise it closes in the
/// frame of its opening, unseen.
class UIDebugScreen : public BaseDialog {
public:
    /// Whether this deployment and build show it.
    static bool IsAvailable();

    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;

private:
    Ref<UITabGroup> _tabGroup;
};

} // namespace GameLogic
