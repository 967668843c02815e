/*
 * Carries out developers' commands on a running game: jumping between levels, chapters and tasks,
 * buying in the store, granting and taking rewards, and tuning vibration. A command usually plays
 * the click sound, parses the panel's input fields and returns quietly when they hold no usable
 * number. It then takes one of three roads: straight into the local server's storage, guarded by a
 * check that the server runs with a player; as a request through the network manager; or through
 * the client-to-local bridge for rewards and uses. A few commands flip settings on shared managers
 * instead. Buttons must be filled in before the panel awakes, because binding skips null ones.
 */
#include "GameLogic/Debug/TestDoors.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/UIPlotOpenData.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/UITabGroup.h"
#include "GameLogic/LocalServer/Bridges.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDressTask.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/InputField.h"
#include "Platform/Ui/Text.h"

#include <chrono>

namespace GameLogic {

using LocalStorage::LocalStorageManager;

namespace TestDoor {

// Trimming comes first, so " 12 " reads as 12. The optional keeps an entered 0 apart from text
// that is no number, and callers must test for presence, not for a nonzero value.
std::optional<int> ReadNumber(std::string_view text) {
    return ParseNumber<int>(Trim(text));
}

// A missing field gives the same empty result as unreadable text, so callers need only one check
// for both.
std::optional<int> ReadNumber(const Ref<InputField>& field) {
    return field ? ReadNumber(field->GetText()) : std::nullopt;
}

// Guards the commands that call the storage manager directly. The order matters: the storage
// manager is asked for a player only once the server exists and has initialised.
bool ServerRuns() {
    const Ref<LocalStorage::LocalServer> server = LocalStorage::LocalServer::IfMade();
    return server && server->InitSuccess() && LocalStorageManager::Instance().HasPlayer();
}

// Splits the seconds into a calendar day and the time within it, without any time zone shift, so
// the result is UTC. Numbers are not padded: 90061 is one day, one hour, one minute and one
// second, and gives "1970-1-2 1:1:1". Rounding down with floor keeps the clock part positive
// before 1970 too: -1 gives "1969-12-31 23:59:59".
std::string DateTimeText(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return fmt::format("{}-{}-{} {}:{}:{}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), clock.hours().count(), clock.minutes().count(),
                       clock.seconds().count());
}

} // namespace TestDoor

namespace {

// The reason handed over with the rewards and uses that the reward panel books, which marks them
// as coming from here.
constexpr std::string_view Reason = "TestDoor";

/// Binds a button of a panel to one of its methods; a panel without that button simply lacks the command.
template <class Panel>
void Bind(const Ref<Button>& button, Panel* panel, void (Panel::*method)()) {
    // The panel is both the owner given to the connection and the object that the handler calls.
    // The handler holds it as a plain pointer, so it must not run after the panel is gone.
    if (button)
        button->onClick.Connect(panel, [panel, method] { std::invoke(method, panel); });
}

void ClickSound() {
    SoundHelper::PlayIconClick();
}

} // namespace

// ---- The level panel

void UIScrewTestDoor::Describe(Fields& fields) {
    fields("inputField", _inputField)("txtAntiAliasing", _txtAntiAliasing);
    fields("levelJumpBtn", _levelJumpBtn)("levelFinishBtn", _levelFinishBtn)("streakingResetBtn", _streakingResetBtn);
    fields("skipCurrentLevelBtn", _skipCurrentLevelBtn)("cancelRopeAnim", _cancelRopeAnim);
    fields("antiAliasing", _antiAliasing)("addPiggyDiamondBtn", _addPiggyDiamondBtn)("resetChestBtn", _resetChestBtn);
    fields("prevLevelBtn", _prevLevelBtn)("nextLevelBtn", _nextLevelBtn);
}

void UIScrewTestDoor::OnAwake() {
    Bind(_levelJumpBtn, this, &UIScrewTestDoor::OnLevelJump);
    Bind(_levelFinishBtn, this, &UIScrewTestDoor::OnLevelFinish);
    Bind(_streakingResetBtn, this, &UIScrewTestDoor::OnStreakingReset);
    Bind(_skipCurrentLevelBtn, this, &UIScrewTestDoor::OnSkipCurrentLevel);
    Bind(_cancelRopeAnim, this, &UIScrewTestDoor::OnCancelRopeAnim);
    Bind(_antiAliasing, this, &UIScrewTestDoor::OnAntiAliasing);
    Bind(_addPiggyDiamondBtn, this, &UIScrewTestDoor::OnAddPiggyDiamond);
    Bind(_resetChestBtn, this, &UIScrewTestDoor::OnResetChest);
    Bind(_prevLevelBtn, this, &UIScrewTestDoor::OnPrevLevel);
    Bind(_nextLevelBtn, this, &UIScrewTestDoor::OnNextLevel);
}

// The level can change while the panel is off, so the field is filled at each enabling and not
// just once.
void UIScrewTestDoor::OnEnable() {
    RefreshField();
}

// Gives 0 while there is no level information. Callers rely on that: the field is then left blank,
// and stepping back from it stops before any jump.
int UIScrewTestDoor::CurrentLevel() {
    const auto info = GameData::Instance().GetScrewInfo();
    return info ? info->levelid() : 0;
}

// Waits for the next frame and reads the level then, so a change made later in this frame still
// shows. Cancelling the pending refresh first means that several calls in one frame write the
// field once. The field is checked inside the callback, as that is when it is used.
void UIScrewTestDoor::RefreshField() {
    _fieldRefresh.Cancel();
    _fieldRefresh = Timer::NextFrame(this, [this] {
        if (!_inputField)
            return;
        const int level = CurrentLevel();
        _inputField->SetText(level > 0 ? std::to_string(level) : std::string());
    });
}

// The shared end of the jump, previous and next commands. It refuses levels below 1 here, so a
// typed 0 or negative number never reaches the storage.
void UIScrewTestDoor::JumpTo(int levelId) {
    if (levelId <= 0 || !TestDoor::ServerRuns())
        return;
    LocalStorageManager::Instance().TestDoor_SetCurrentLevel(levelId);
    RefreshField();
}

void UIScrewTestDoor::OnLevelJump() {
    ClickSound();
    if (const auto level = TestDoor::ReadNumber(_inputField))
        JumpTo(*level);
}

void UIScrewTestDoor::OnPrevLevel() {
    ClickSound();
    // From level 1 this gives 0, so the first level has no step back.
    if (const int level = CurrentLevel() - 1; level > 0)
        JumpTo(level);
}

void UIScrewTestDoor::OnNextLevel() {
    ClickSound();
    JumpTo(CurrentLevel() + 1);
}

void UIScrewTestDoor::OnSkipCurrentLevel() {
    ClickSound();
    if (!TestDoor::ServerRuns())
        return;
    LocalStorageManager::Instance().TestDoor_SkipCurrentLevel();
    RefreshField();
}

// Reports a win of the current level as a request, the way a client message goes, whereas skipping
// the level calls the storage directly. That is why the server check is not made here.
void UIScrewTestDoor::OnLevelFinish() {
    ClickSound();
    C2S_ScrewLevelFinish request;
    request.set_levelid(CurrentLevel());
    request.set_success(true);
    NetworkManager::SendMessage(CMD_ScrewLevelFinish, request);
    RefreshField();
}

// The amount comes from the same input field that shows the level, so it has to be typed over the
// level number first.
void UIScrewTestDoor::OnAddPiggyDiamond() {
    ClickSound();
    const auto count = TestDoor::ReadNumber(_inputField);
    if (!count)
        return;
    C2S_GetDiamondForPiggy request;
    request.set_levelid(CurrentLevel());
    request.set_num(*count);
    NetworkManager::SendMessage(CMD_GetDiamondForPiggy, request);
}

void UIScrewTestDoor::OnResetChest() {
    ClickSound();
    if (TestDoor::ServerRuns())
        LocalStorageManager::Instance().TestDoor_LevelChestResetData();
}

void UIScrewTestDoor::OnStreakingReset() {
    ClickSound();
    if (TestDoor::ServerRuns())
        LocalStorageManager::Instance().TestDoor_ClearSteaking();
}

// Flips the flag on the shared pool, then reads it back for the toast, so the message names the
// state that the pool really holds.
void UIScrewTestDoor::OnCancelRopeAnim() {
    ClickSound();
    RopePoolManager& pool = RopePoolManager::Instance();
    pool.SetHaveRopeAnim(!pool.HaveRopeAnim());
    UiMgr::ToastKey(pool.HaveRopeAnim() ? "debug/rope_flights_on" : "debug/rope_flights_off");
}

void UIScrewTestDoor::OnAntiAliasing() {
    ClickSound();
    // The index only grows, and the remainder wraps it around the list: with three names, the
    // indices 0, 1, 2 and 3 pick the first, second, third and first again. The name is taken
    // before the index moves on, so the first click shows the first name.
    const std::string_view name = AntiAliasingNames[_roundIndex % std::size(AntiAliasingNames)];
    if (_txtAntiAliasing)
        _txtAntiAliasing->SetText(fmt::format("抗锯齿:{}", name));
    ++_roundIndex;
}

// ---- The store panel

void UIShopTestDoor::Describe(Fields& fields) {
    fields("inputField", _inputField)("timeTxt", _timeTxt);
    fields("storeBuyBtn", _storeBuyBtn)("storeResetBtn", _storeResetBtn);
    fields("refreshDailyItemBtn", _refreshDailyItemBtn)("toggleMaxBtn", _toggleMaxBtn);
}

void UIShopTestDoor::OnAwake() {
    Bind(_storeBuyBtn, this, &UIShopTestDoor::OnStoreBuy);
    Bind(_storeResetBtn, this, &UIShopTestDoor::OnStoreReset);
    Bind(_refreshDailyItemBtn, this, &UIShopTestDoor::OnRefreshDailyItem);
    Bind(_toggleMaxBtn, this, &UIShopTestDoor::OnToggleMax);
}

// Writes the server's time once, as a snapshot from the panel's start; the text does not tick.
void UIShopTestDoor::OnStart() {
    if (_timeTxt)
        _timeTxt->SetText(TestDoor::DateTimeText(Utils::GetServerSeconds()));
}

void UIShopTestDoor::OnStoreBuy() {
    ClickSound();
    // The condition tests whether a number was entered, not its value, and asks for the server
    // only after that.
    if (const auto slotId = TestDoor::ReadNumber(_inputField); slotId && TestDoor::ServerRuns())
        LocalStorageManager::Instance().TestDoor_StoreBuy(*slotId);
}

void UIShopTestDoor::OnStoreReset() {
    ClickSound();
    if (TestDoor::ServerRuns())
        LocalStorageManager::Instance().TestDoor_StoreResetData();
}

void UIShopTestDoor::OnRefreshDailyItem() {
    ClickSound();
    NetworkManager::SendMessage(CMD_StoreDailyItemRefresh, C2S_StoreDailyItemRefresh());
}

void UIShopTestDoor::OnToggleMax() {
    ClickSound();
    AdManager& ads = AdManager::Instance();
    ads.SetOpenMediaDebug(!ads.OpenMediaDebug());
    UiMgr::ToastKey(ads.OpenMediaDebug() ? "debug/ad_debugger_on" : "debug/ad_debugger_off");
}

// ---- The dress-task panel

void UITaskTestDoor::Describe(Fields& fields) {
    fields("inputFieldChapter", _inputFieldChapter)("btnGotoChapter", _btnGotoChapter);
    fields("inputFieldTask", _inputFieldTask)("btnGotoTask", _btnGotoTask);
    fields("inputFieldPlot", _inputFieldPlot)("btnGotoTaskPlot", _btnGotoTaskPlot);
    // Registered by name instead of being bound in OnAwake, so this command has no button member.
    // Renaming the text would break whatever refers to it by that name.
    fields.Method("OnClickDailyReset", this, &UITaskTestDoor::OnClickDailyReset);
}

void UITaskTestDoor::OnAwake() {
    Bind(_btnGotoChapter, this, &UITaskTestDoor::OnGotoChapter);
    Bind(_btnGotoTask, this, &UITaskTestDoor::OnGotoTask);
    Bind(_btnGotoTaskPlot, this, &UITaskTestDoor::OnGotoTaskPlot);
}

// Redraws the figure and the house for a chapter. Either renderer may be absent, and the other is
// still updated.
void UITaskTestDoor::ShowChapter(int chapterId) {
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->ShowHumanRender(chapterId);
    if (const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance())
        house->ShowRenderHouse(chapterId);
}

void UITaskTestDoor::OnGotoChapter() {
    ClickSound();
    const auto chapterId = TestDoor::ReadNumber(_inputFieldChapter);
    if (!chapterId || !TestDoor::ServerRuns())
        return;
    LocalStorageManager::Instance().TestDoor_GotoChapterId(*chapterId);
    ShowChapter(*chapterId);
}

void UITaskTestDoor::OnGotoTask() {
    ClickSound();
    const auto taskId = TestDoor::ReadNumber(_inputFieldTask);
    if (!taskId || !TestDoor::ServerRuns())
        return;
    // The storage moves to the task first; the table is then needed only to find the chapter to
    // draw. For an id without a row the pictures stay as they are.
    LocalStorageManager::Instance().TestDoor_GotoTaskId(*taskId);
    if (const DRDressTask* task = TableMgr::Table().TbDressTask().GetOrDefault(*taskId))
        ShowChapter(task->ChapterId);
}

// Plays a plot without touching the player's progress, so it needs no running server. The open
// data carries no end action, so nothing follows when the plot ends.
void UITaskTestDoor::OnGotoTaskPlot() {
    ClickSound();
    if (const auto plotId = TestDoor::ReadNumber(_inputFieldPlot))
        UIExtension::OpenUIForm(EUIFormType::UIPlot, UIPlotOpenData(*plotId), true);
}

void UITaskTestDoor::OnClickDailyReset() {
    ClickSound();
    if (!TestDoor::ServerRuns())
        return;
    LocalStorageManager& server = LocalStorageManager::Instance();
    // The day change runs inside Transact, while the TestDoor calls elsewhere in this file are
    // made on the storage manager directly.
    server.Transact([&] { server.OnDayChanged(false); });
}

// ---- The vibration panel

void UIVibrateTest::Describe(Fields& fields) {
    fields("inputField", _inputField)("inputField2", _inputField2)("confirmBtn", _confirmBtn);
}

void UIVibrateTest::OnAwake() {
    Bind(_confirmBtn, this, &UIVibrateTest::OnConfirm);
}

// The first field chooses the setting and the second gives its value. An unreadable first field
// becomes code 0, which matches no setting, so the click only logs the current tuning. An
// unreadable second field writes 0 into the chosen setting.
void UIVibrateTest::OnConfirm() {
    ClickSound();
    SetTuning(TestDoor::ReadNumber(_inputField).value_or(0), TestDoor::ReadNumber(_inputField2).value_or(0));
}

// Codes 1 to 4 pick single values, 51 onwards the pulse lengths and 71 onwards the pulse
// amplitudes, each offset by the pulse's index. With at least three pulses, code 53 and value 40
// set the third pulse's length to 40 milliseconds, and code 73 sets its amplitude. The ranges end
// at the number of pulses, which keeps the index within the wave. Lengths are tested first, so the
// two ranges stay distinct only up to 20 pulses. Code 100 turns the wave on for value 1 and off
// for anything else.
void UIVibrateTest::SetTuning(int code, int value) {
    constexpr int FirstWaveTime = 51;
    constexpr int FirstWaveAmplitude = 71;
    VibrateManager& tuning = VibrateManager::Instance();
    // Made signed so that it can be added to and compared with the int codes without mixing
    // signedness.
    const int pulses = static_cast<int>(tuning.ropeWave.size());
    if (code == 1)
        tuning.vibrateTime1 = value;
    else if (code == 2)
        tuning.vibrateTime2 = value;
    else if (code == 3)
        tuning.vibrateTime3 = value;
    else if (code == 4)
        tuning.vibrateAmplitude1 = value;
    else if (code >= FirstWaveTime && code < FirstWaveTime + pulses)
        tuning.ropeWave[code - FirstWaveTime].milliseconds = value;
    else if (code >= FirstWaveAmplitude && code < FirstWaveAmplitude + pulses)
        tuning.ropeWave[code - FirstWaveAmplitude].amplitude = value;
    else if (code == 100)
        tuning.isOpenWaveVibrate = value == 1;
    Log::Info("{}", TuningText());
}

std::string UIVibrateTest::TuningText() {
    const VibrateManager& tuning = VibrateManager::Instance();
    std::string text = fmt::format("Vibrate = {} {} {} {} WaveVibrate =", tuning.vibrateTime1, tuning.vibrateTime2,
                                   tuning.vibrateTime3, tuning.vibrateAmplitude1);
    // Two passes keep all lengths together ahead of all amplitudes: pulses of 10 ms at 50 and 20
    // ms at 60 read " 10 20 50 60".
    for (const Vibrator::Pulse& pulse : tuning.ropeWave)
        text += fmt::format(" {}", pulse.milliseconds);
    for (const Vibrator::Pulse& pulse : tuning.ropeWave)
        text += fmt::format(" {}", pulse.amplitude);
    return text + fmt::format(" {}", tuning.isOpenWaveVibrate);
}

// ---- The reward panel

void UIRewardTestDoor::Describe(Fields& fields) {
    fields("counterTypeDropdown", _counterTypeDropdown)("counterNumField", _counterNumField);
    fields("goodsIdField", _goodsIdField)("goodsNumField", _goodsNumField);
    fields.Method("AddCounter", this, &UIRewardTestDoor::AddCounter);
    fields.Method("ClearCounter", this, &UIRewardTestDoor::ClearCounter);
    fields.Method("ClearLive", this, &UIRewardTestDoor::ClearLive);
    fields.Method("ClearDiamond", this, &UIRewardTestDoor::ClearDiamond);
    fields.Method("ClearCoin", this, &UIRewardTestDoor::ClearCoin);
    fields.Method("AddGoods", this, &UIRewardTestDoor::AddGoods);
    fields.Method("ClearGoods", this, &UIRewardTestDoor::ClearGoods);
}

// Reads the choice once after connecting, because a toggle that is already on sends no change for
// its initial state.
void UIRewardTestDoor::OnAwake() {
    for (const Ref<Toggle>& toggle : _counterTypeDropdown)
        if (toggle)
            toggle->onValueChanged.Connect(this, [this](bool) { OnChoiceChanged(); });
    OnChoiceChanged();
}

// The position in the toggle list is cast straight to the choice, so the list must keep the order
// of CounterChoice. With no toggle on, the previous choice stays; with several on, the last one
// wins.
void UIRewardTestDoor::OnChoiceChanged() {
    for (std::size_t index = 0; index < _counterTypeDropdown.size(); ++index)
        if (_counterTypeDropdown[index] && _counterTypeDropdown[index]->IsOn())
            _choice = static_cast<CounterChoice>(index);
}

void UIRewardTestDoor::AddCounter() {
    ClickSound();
    const auto count = TestDoor::ReadNumber(_counterNumField);
    if (!count || *count <= 0)
        return;
    Reward reward;
    // Creates the counter inside the reward, so filling this reference fills the reward. Just the
    // chosen currency is set, and the others keep their defaults.
    PlayerCounter& counter = *reward.mutable_counter();
    switch (_choice) {
    case CounterChoice::Exp:
        counter.set_exp(*count);
        break;
    case CounterChoice::Diamond:
        counter.set_diamond(*count);
        break;
    case CounterChoice::Coin:
        counter.set_coin(*count);
        break;
    case CounterChoice::Live:
        counter.set_live(*count);
        break;
    case CounterChoice::Heart:
        counter.set_heart(*count);
        break;
    }
    C2LBridge::C2LHandler().AddReward(reward, UsageCommon, Reason);
}

void UIRewardTestDoor::ClearCounter() {
    Clear(_choice);
}

// Takes all that the player holds of one currency: with 320 coins it asks to use exactly 320. An
// amount below 1 ends the command before the bridge is called, and so does a choice other than
// live, coin or diamond. The click sound is played here, which is why ClearCounter does not play
// one itself.
void UIRewardTestDoor::Clear(CounterChoice choice) {
    ClickSound();
    const auto player = GameData::Instance().GetPlayerInfo();
    if (!player)
        return;
    const PlayerCounter& held = player->counter();
    PlayerCounter taken;
    if (choice == CounterChoice::Live && held.live() >= 1)
        taken.set_live(held.live());
    else if (choice == CounterChoice::Coin && held.coin() >= 1)
        taken.set_coin(held.coin());
    else if (choice == CounterChoice::Diamond && held.diamond() >= 1)
        taken.set_diamond(held.diamond());
    else
        return;
    C2LBridge::C2LHandler().UseCounter(taken, UsageCommon, Reason);
}

void UIRewardTestDoor::AddGoods() {
    ClickSound();
    const auto goodsId = TestDoor::ReadNumber(_goodsIdField);
    const auto count = TestDoor::ReadNumber(_goodsNumField);
    // The order protects the dereferences: both numbers are known to exist before their values are
    // used. The table lookup keeps ids without a goods row out of the bag.
    if (!goodsId || !count || *count <= 0 || !TableMgr::Table().TbGoods().GetOrDefault(*goodsId))
        return;
    Reward reward;
    Reward::GoodsEntry& entry = *reward.add_goods();
    entry.set_key(*goodsId);
    entry.set_value(*count);
    C2LBridge::C2LHandler().AddReward(reward, UsageCommon, Reason);
}

void UIRewardTestDoor::ClearGoods() {
    ClickSound();
    const auto goodsId = TestDoor::ReadNumber(_goodsIdField);
    if (!goodsId || !TableMgr::Table().TbGoods().GetOrDefault(*goodsId))
        return;
    // Uses up the whole stock of one kind of goods, so the count is read at the click; with none
    // in the bag nothing is sent.
    if (const int held = GameData::Instance().GetBagGoodsCount(*goodsId); held > 0)
        C2LBridge::C2LHandler().UseGoods({{*goodsId, held}}, UsageCommon, Reason);
}

// ---- The limited-gift panel

void UILimitGiftDoor::Describe(Fields& fields) {
    fields("inputField", _inputField);
    fields.Method("OnClickAddGift", this, &UILimitGiftDoor::OnClickAddGift);
    fields.Method("OnClickClearAll", this, &UILimitGiftDoor::OnClickClearAll);
    fields.Method("OnClickTags", this, &UILimitGiftDoor::OnClickTags);
    fields.Method("OnClickAddAllCounter", this, &UILimitGiftDoor::OnClickAddAllCounter);
    fields.Method("OnClickAddAllGoods", this, &UILimitGiftDoor::OnClickAddAllGoods);
    fields.Method("OnClickAddAllLevel", this, &UILimitGiftDoor::OnClickAddAllLevel);
}

// Answers a click with the sound and a toast, and leaves the game's state alone.
void UILimitGiftDoor::SayNothingChanges() {
    ClickSound();
    UiMgr::ToastKey("debug/gifts_not_kept");
}

// ---- The screen

bool UIDebugScreen::IsAvailable() {
    return TestConfig::IsDebugMode();
}

void UIDebugScreen::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("tabGroup", _tabGroup);
}

// The tab group is prepared here, ahead of OnOpen, which activates a tab on it.
void UIDebugScreen::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    _tabGroup->Init();
}

// Availability is checked at each opening, so the screen stays shut outside debug mode whoever
// asks for it. The base opens first, and closing then returns before a tab is entered.
void UIDebugScreen::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    if (!IsAvailable()) {
        Log::Warning("The developers' panels are off in this deployment");
        return Close();
    }
    // The close of the last opening left no tab chosen: the first is entered afresh.
    _tabGroup->ActiveTab(0);
}

// A component class added to this file needs a line of its own here.
REGISTER_COMPONENT(UIScrewTestDoor);
REGISTER_COMPONENT(UIShopTestDoor);
REGISTER_COMPONENT(UITaskTestDoor);
REGISTER_COMPONENT(UIVibrateTest);
REGISTER_COMPONENT(UIRewardTestDoor);
REGISTER_COMPONENT(UILimitGiftDoor);
REGISTER_COMPONENT(UIDebugScreen);

} // namespace GameLogic
