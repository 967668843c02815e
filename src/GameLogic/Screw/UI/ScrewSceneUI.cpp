/*
 * Drives the HUD of a level: the diamond count, the progress bar, the folding settings list, the
 * tool buttons and the layer shown while a tool waits for its target. Init puts all of it back to
 * a starting state and reads the manager's current level, so the manager must know that level
 * first. Taps enter through the handlers named in Describe, which change the list or the sound
 * switches here, or pass a restart or a loss on to ScrewSceneManager. The stored depth and the
 * list's folded state together decide the layering, and a single tween slot serves both folding
 * and unfolding. AdvanceItem, at the end, is a small separate card with an icon and a level
 * number.
 */
#include "GameLogic/Screw/UI/ScrewSceneUI.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Lives/LivesStatus.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameLogic/Screw/UI/ScrewToolBtn.h"
#include "GameLogic/Screw/UI/UIScrewExitMsg.h"
#include "GameLogic/Settings/FeedbackHelper.h"
#include "GameLogic/Sound/SoundExtension.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/GenConfig/TbDRUIForm.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// An open list of 4 rows is 4 * (115 + 5) - 5 = 475 high: the gap after the last row is taken off.
constexpr float ListRowHeight = 115;
constexpr float ListRowGap = 5;
constexpr float ListSeconds = 0.2f;
constexpr float GrayAlpha = 70 / 255.0f;

constexpr float StarFlySeconds = 1;
// Counted from the report, not from the star's arrival: with a flight of 1 second, the bar starts
// to fill 0.3 seconds after it.
constexpr float ProgressDelay = 1.3f;
constexpr float ProgressSeconds = 1;

/// Unlimited lives that last longer than this are not watched for their end.
constexpr int64_t LivesWatchSeconds = 3599;
constexpr float LivesArrivedSeconds = 0.5f;
constexpr int LivesArrivedLift = 100;
constexpr float BannerLift = 96;
constexpr float DialogsAheadSeconds = 1;

// Reaches through the manager without a check, so it may be called only while the level scene is
// built.
bool CanClickUI() {
    return ScrewSceneManager::Instance()->Ropes()->CanClickUI();
}

} // namespace

REGISTER_COMPONENT(ScrewSceneUI);

void ScrewSceneUI::Describe(Fields& fields) {
    fields("topUIDepth", _topUIDepth)("bottomUIDepth", _bottomUIDepth)("toolMaskUIDepth", _toolMaskUIDepth);
    fields("settingMaskDepth", _settingMaskDepth)("settingMaskImg", _settingMaskImg)("btnListNode", _btnListNode);
    fields("againBtn", _againBtn)("reduceLiveObj", _reduceLiveObj)("infiniteLiveObj", _infiniteLiveObj);
    fields("musicForbid", _musicForbid)("effectForbid", _effectForbid)("shakeForbid", _shakeForbid);
    fields("coinCountTxt", _coinCountTxt)("uiMask", _uiMask)("hammerAnimator", _hammerAnimator);
    fields("expBarImg", _expBarImg)("expTxt", _expTxt)("starIcon", _starIcon);
    fields.Method("OnClickSettingMask", this, &ScrewSceneUI::OnClickSettingMask);
    fields.Method("OnClickSettingBtn", this, &ScrewSceneUI::OnClickSettingBtn);
    fields.Method("OnClickAgainBtn", this, &ScrewSceneUI::OnClickAgainBtn);
    fields.Method("OnClickMailBtn", this, &ScrewSceneUI::OnClickMailBtn);
    fields.Method("OnClickMusicBtn", this, &ScrewSceneUI::OnClickMusicBtn);
    fields.Method("OnClickEffectBtn", this, &ScrewSceneUI::OnClickEffectBtn);
    fields.Method("OnClickShakeBtn", this, &ScrewSceneUI::OnClickShakeBtn);
    fields.Method("OnClickBackBtn", this, &ScrewSceneUI::OnClickBackBtn);
    fields.Method("OnClickToolCloseBtn", this, &ScrewSceneUI::OnClickToolCloseBtn);
}

// Inactive buttons are collected too, since InitToolList switches tools off and on again later.
// The mail row is hidden here, before the list is ever unfolded, because ShowBtnList takes the
// list's height from its active rows.
void ScrewSceneUI::OnAwake() {
    _btnList = GetComponentsInChildren<ScrewToolBtn>(Inactive::Include);
    _btnListNode->Find("MailBtn")->SetActive(FeedbackHelper::IsAvailable());
    NetworkManager::AddEvent(CMD_PlayerCounter, this, [this](const S2C_PlayerCounter& reply) {
        if (reply.has_counter())
            UpdateDiamond();
    });
    GameEvent::AddEventListener(Events::ScrewRefreshInfiniteLiveEvent, this, &ScrewSceneUI::OnLivesArrived);
}

void ScrewSceneUI::Init(int level) {
    _curLevel = level;
    // Ends what was tied to the last attempt. It has to come before Follow, which ties the held
    // diamonds to the same lifetime anew.
    _attempt.Cancel();
    _heldDiamonds.Follow(_attempt, [this] { UpdateDiamond(); });
    // Tools and restart are hidden only when both conditions hold: level 1 with its guide still
    // needed hides them, while level 1 after the guide, or level 2, shows them.
    const bool isShowTools =
        !(ScrewSceneManager::Instance()->GetIsGuideLevel() && NewUserGuideManager::Instance().NeedScrewGuide(level));
    UpdateDiamond();
    // ShowBtnList ignores requests while its tween runs, so a fold or unfold still under way is
    // finished first; otherwise the list could stay open into the new attempt.
    _btnListTween.Complete();
    ShowBtnList(false, true);
    RefreshSwitchMarks();
    ShowToolMask(false);
    InitToolList(isShowTools);
    _uiMask->SetActive(false);
    RefreshLiveState();
    _againBtn->Parent()->SetActive(isShowTools);
    _decodeDialogsAhead = Timer::After(this, DialogsAheadSeconds, [] { DecodeDialogsAhead(); });
}

/// Once the level's first frames are behind it, the dialog that its back button and a loss open is decoded into the
/// sprite cache, so that the frame that opens it does not decode it.
void ScrewSceneUI::DecodeDialogsAhead() {
    const DRUIForm* row = UIExtension::FindRow(EUIFormType::UIScrewExitMsg);
    if (row)
        WarmUp::DecodeWhileIdle({row->AssetName}, UIExtension::TableSprites(EUIFormType::UIScrewExitMsg));
}

void ScrewSceneUI::SetUIDepth(int layer) {
    _curUIDepth = layer;
    // All three alike; the list's next fold or unfold puts the top and the dark layer over the bottom again.
    for (const Ref<UIDepth>& depth : {_topUIDepth, _settingMaskDepth, _bottomUIDepth})
        depth->Refresh(layer);
}

// With a base of 2000 and the list folded, the top goes to 2001 and the dark layer to 2000.
// Unfolded, both use the larger offsets from RopeCommon. Reads _isShowBtnList, so that flag must
// be set beforehand.
void ScrewSceneUI::ApplyDepths() {
    _topUIDepth->Refresh(_curUIDepth + (_isShowBtnList ? RopeCommon::AddLayerForUITop : 1));
    _settingMaskDepth->Refresh(_curUIDepth + (_isShowBtnList ? RopeCommon::AddLayerForUIMask : 0));
}

// Moves the strip of the tool mask along with the bottom area, so both clear the banner whichever
// is on show. Without a banner both return to 0.
void ScrewSceneUI::MakeRoomForBanner(bool hasBanner) {
    for (const Ref<Node>& strip : {BottomArea(), _hammerAnimator->GetNode().Find("Strip")})
        strip->SetAnchoredPosition({0, hasBanner ? BannerLift : 0});
}

Ref<Node> ScrewSceneUI::BottomArea() const {
    return _bottomUIDepth->GetNode();
}

// Lasts until it is called again with false; Init does not lift it.
void ScrewSceneUI::HoldTools(bool held) {
    for (const Ref<ScrewToolBtn>& tool : _btnList) {
        if (const Ref<Button> button = tool->GetComponent<Button>()) {
            button->SetInteractable(!held);
            button->SetSignsRefusedTaps(held);
        }
    }
}

void ScrewSceneUI::OnScrewFinished() {
    // Stays up until the next Init takes it down, so the HUD takes no taps between the end of a
    // level and the next start.
    _uiMask->SetActive(true);
    _btnListTween.Complete();
    ShowBtnList(false, true);
}

// What it shows

void ScrewSceneUI::Update() {
    // What is still to come changes with other screens: a win's rewards are paid before its panel shows them.
    _heldDiamonds.Update(Time::Delta());
    // Runs each frame, which is why UpdateDiamond compares the text first and writes it only on a
    // change.
    UpdateDiamond();
}

void ScrewSceneUI::UpdateDiamond() {
    const auto player = GameData::Instance().GetPlayerInfo();
    const int owned = player ? player->counter().diamond() : 0;
    // Diamonds already paid but still to be shown arriving are left out: 120 owned with 20 held
    // shows 100. If more is held than owned, or there is no player data yet, the count stops at 0.
    const int held = _heldDiamonds.Amount() + UiMgr::TopViewStillToCome(RewardType::Diamond);
    const std::string shown = std::to_string(std::max(owned - held, 0));
    if (_coinCountTxt->GetText() != shown)
        _coinCountTxt->SetText(shown);
}

void ScrewSceneUI::RefreshLiveState() {
    const int64_t remaining = LivesStatus::Now().infiniteSeconds;
    _infiniteLiveObj->SetActive(remaining > 0);
    _reduceLiveObj->SetActive(remaining <= 0);
    // At most one watch is pending, however often this is called.
    _refreshLive.Cancel();
    // The extra second lets the whole-second count run out before the next look: 600 seconds left
    // means a check after 601. If lives were added meanwhile, that check sets a new watch.
    if (remaining > 0 && remaining <= LivesWatchSeconds)
        _refreshLive = Timer::After(this, static_cast<float>(remaining + 1), [this] { RefreshLiveState(); });
}

/// The restart button peeks out of the folded list to show its new mark: lifted, it escapes the list's mask.
void ScrewSceneUI::OnLivesArrived() {
    RefreshLiveState();
    _btnListNode->SetActive(true);
    NodeExtension::HighLight(_againBtn, true, LivesArrivedLift, false, false);
    // A second arrival within the half second starts the wait again, so the first timer cannot cut
    // the new highlight short.
    _flyLive.Cancel();
    _flyLive = Timer::After(this, LivesArrivedSeconds, [this] {
        // Goes back to the list's present state rather than simply hiding it, as the player may
        // have unfolded it during the wait.
        _btnListNode->SetActive(_isShowBtnList);
        NodeExtension::RemoveHighLight(_againBtn);
    });
}

void ScrewSceneUI::UpdateExp(float rate, Vec2 startPos) {
    // Must be read before Kill, after which the sequence no longer counts as active.
    const bool wasFilling = _progressSeq.IsActive();
    _progressSeq.Kill();
    const auto showPercent = [this](int64_t percent) { _expTxt->SetText(fmt::format("{}%", percent)); };
    // A rate of 0 is a reset: bar and figure jump back at once, with no star and no wait.
    if (rate <= 0) {
        _expBarImg->SetFillAmount(0);
        return showPercent(0);
    }
    AnimManager::Instance().PlayGeneralFly(GeneralFlyAnimType::OrderStar, _starIcon, startPos, StarFlySeconds, 0, false,
                                           {});
    // A report does not put off the fill that an earlier one has under way: orders painted less than the wait apart
    // would each start it again, and the bar would stand at 0% while the picture fills.
    const double now = Time::Now();
    // A first report at 10.0 sets the fill for 11.3. A second at 10.5 waits only 0.8, so the start
    // stays at 11.3. One at 11.5, with the bar already moving, waits 0 and carries on from where
    // the bar stands.
    const auto wait = static_cast<float>(wasFilling ? std::max(_fillStartsAt - now, 0.0) : ProgressDelay);
    _fillStartsAt = now + wait;
    // The count goes on from the bar's fill as a whole number, which may stand a point below the figure that the last
    // count ended on, raised to the next whole number.
    const auto from = static_cast<int>(_expBarImg->FillAmount() * 100);
    // The allowance keeps a share such as 0.6, which a float holds as a hair more, from showing as 61.
    const auto to = static_cast<int>(std::ceil(rate * 100 - 0.001f));
    // Bar and figure share duration and ease, so they move in step. From a fill of 0.25 to a rate
    // of 0.333 the count runs from 25 to 34, since the end is rounded up.
    _progressSeq = Tweens::Sequence(this)
                       .AppendInterval(wait)
                       .Append(Tweens::Fill(_expBarImg, rate, ProgressSeconds).SetEase(Ease::OutCubic))
                       .Join(Tweens::Count(this, from, to, ProgressSeconds, showPercent).SetEase(Ease::OutCubic));
}

Vec2 ScrewSceneUI::GetStarPos() const {
    return _starIcon->Position();
}

// The settings list

void ScrewSceneUI::ShowBtnList(bool isShow, bool isAnim) {
    // A request made during a fold or unfold is dropped, not queued. Callers that must have the
    // list closed complete the tween first, as Init and OnScrewFinished do.
    if (_btnListTween.IsActive())
        return;
    // Set ahead of ApplyDepths, which picks the offsets by it.
    _isShowBtnList = isShow;
    ApplyDepths();

    const auto setShown = [this](bool shown) {
        _btnListNode->SetActive(shown);
        _settingMaskImg->GetNode().SetActive(shown);
    };
    // Unfolding shows the list before it grows; folding leaves it visible until the tween
    // completes, or it would vanish without shrinking.
    if (isShow)
        setShown(true);
    // Counts each row's own active flag, so a hidden mail row leaves no empty space at the end.
    const auto rows = static_cast<float>(std::ranges::count_if(_btnListNode->ChildList(), &Node::ActiveSelf));
    const Vec2 size{_btnListNode->SizeDelta().x, isShow ? rows * (ListRowHeight + ListRowGap) - ListRowGap : 0};
    _btnListTween = Tweens::Sequence(this)
                        .Append(Tweens::SizeDelta(_btnListNode, size, ListSeconds))
                        .Join(Tweens::Fade(_settingMaskImg, isShow ? GrayAlpha : 0, ListSeconds))
                        .OnComplete([setShown, isShow] { setShown(isShow); });
    if (!isAnim)
        _btnListTween.Complete();
}

// The marks mean "off", so the vibration one is the reverse of its enabled flag. Each switch
// handler calls this after its change.
void ScrewSceneUI::RefreshSwitchMarks() {
    _musicForbid->SetActive(SoundExtension::IsMuted(SettingMusicType::Music));
    _effectForbid->SetActive(SoundExtension::IsMuted(SettingMusicType::Sound));
    _shakeForbid->SetActive(!VibrateManager::Instance().VibrateEnabled());
}

// Also serves the restart, mail and back buttons as their shared click sound and closing of the
// list.
void ScrewSceneUI::OnClickSettingMask() {
    SoundHelper::PlayIconClick();
    ShowBtnList(false, true);
}

void ScrewSceneUI::OnClickSettingBtn() {
    if (!CanClickUI())
        return;
    SoundHelper::PlayIconClick();
    ShowBtnList(!_isShowBtnList, true);
}

void ScrewSceneUI::OnClickAgainBtn() {
    if (!CanClickUI())
        return;
    OnClickSettingMask();
    ScrewSceneManager::Instance()->SendStartLevel(true);
}

void ScrewSceneUI::OnClickMailBtn() {
    OnClickSettingMask();
    UIExtension::OpenUIForm(EUIFormType::UISettingFeedback);
}

void ScrewSceneUI::OnClickMusicBtn() {
    SoundHelper::PlayIconClick();
    SoundExtension::Mute(SettingMusicType::Music, !SoundExtension::IsMuted(SettingMusicType::Music));
    RefreshSwitchMarks();
}

void ScrewSceneUI::OnClickEffectBtn() {
    SoundHelper::PlayIconClick();
    // Taken once from Sound and given to both kinds, so they end up alike even if they differed:
    // with Sound on and UISound muted, a tap mutes both.
    const bool mute = !SoundExtension::IsMuted(SettingMusicType::Sound);
    SoundExtension::Mute(SettingMusicType::Sound, mute);
    SoundExtension::Mute(SettingMusicType::UISound, mute);
    RefreshSwitchMarks();
}

void ScrewSceneUI::OnClickShakeBtn() {
    SoundHelper::PlayIconClick();
    VibrateManager::Instance().SetVibrate(!VibrateManager::Instance().VibrateEnabled());
    RefreshSwitchMarks();
}

void ScrewSceneUI::OnClickBackBtn() {
    const Ref<ScrewSceneManager> manager = ScrewSceneManager::Instance();
    // Does nothing until the board is built, and a second tap does not stack another dialog on the
    // open one. Leaving counts as a loss: the dialog is handed FailFunc as its fail action.
    if (!manager->IsLevelComplete() || UIExtension::IsExist(EUIFormType::UIScrewExitMsg))
        return;
    OnClickSettingMask();
    const UIScrewExitMsg::Data data{.level = _curLevel, .failAction = [manager] { manager->FailFunc(); }};
    UIExtension::OpenUIForm(EUIFormType::UIScrewExitMsg, data);
}

// The tools

void ScrewSceneUI::InitToolList(bool isShowBtn) {
    for (const Ref<ScrewToolBtn>& button : _btnList) {
        button->GetNode().SetActive(isShowBtn);
        // Hidden buttons are set up for the level as well, so they hold the right state if shown
        // later.
        button->Init(_curLevel);
    }
}

void ScrewSceneUI::RefreshToolList() {
    for (const Ref<ScrewToolBtn>& button : _btnList)
        button->Refresh();
}

void ScrewSceneUI::SetToolBtnById(int goodId, const Action& callback) {
    const auto button = std::ranges::find(_btnList, goodId, [](auto each) { return each->GoodId(); });
    if (button == _btnList.end())
        return;
    (*button)->UpBtnLayer(true);
    // The button is raised and the finger placed before the callback runs, so the callback finds
    // both ready.
    ScrewSceneManager::Instance()->ShowGuideFinger(true, (*button)->GetNode().Position());
    if (callback)
        callback();
}

void ScrewSceneUI::ShowToolMask(bool isShow, int showLayer, Action cancelAct) {
    // Replaced on every call, so hiding the mask also drops the action of the tool that was
    // waiting.
    _cancelUseToolAct = std::move(cancelAct);
    // Showing the mask again while it closes must stop the pending hide, which would otherwise
    // switch the new mask off.
    _hideToolMask.Cancel();
    const Ref<Node> mask = _hammerAnimator->GetNode();
    if (isShow) {
        mask->SetActive(true);
        _toolMaskUIDepth->Refresh(showLayer);
        _hammerAnimator->Play("Open");
        // The timer does nothing when it ends; it is only asked whether it is running, to ignore
        // taps on the close button just after the mask opens.
        _cancelGuard = Timer::After(this, ScrewToolBtn::ClickGuardSeconds, [] {});
    } else if (mask->ActiveSelf()) {
        // Play's result serves as the delay, keeping the mask active while it closes. A mask that
        // is already inactive is left alone, as in an Init with no tool in use.
        _hideToolMask = Timer::After(this, _hammerAnimator->Play("Close"), [mask] { mask->SetActive(false); });
    }
}

void ScrewSceneUI::OnClickToolCloseBtn() {
    if (_cancelGuard.IsRunning())
        return;
    SoundHelper::PlayIconClick();
    // Calls a copy, because cancelling may lead back to ShowToolMask, which overwrites the member
    // while the action is still running.
    if (const Action cancel = _cancelUseToolAct)
        cancel();
}

// True at most once per level for as long as the setting is kept: level 7 stores LevelToolGuide_7
// and gets false from then on. The mark is set before the caller shows anything, so a guide broken
// off does not come back. A level without an advance entry stores nothing.
bool ScrewSceneUI::ShowToolGuide(int level) {
    const std::string key = fmt::format("LevelToolGuide_{}", level);
    if (!TableConfigHelper::GetAdvanceConfigByLevel(level) || Settings().GetBool(key))
        return false;
    Settings().SetBool(key, true);
    return true;
}

REGISTER_COMPONENT(AdvanceItem);

void AdvanceItem::Describe(Fields& fields) {
    fields("icon", _icon)("lockTxt", _lockTxt)("effectObj", _effectObj);
}

void AdvanceItem::Init(const DRLevelAdvance& config) {
    _lockTxt->SetText(LocalizationSet::FormatStringByKey("level/level_num", config.Level));
    _icon->SetSprite(ResourceHelper::LoadScrewFeatureUnlock(config.Icon));
    ShowEffect(false);
}

// Moves the card sideways only; its height stays as laid out.
void AdvanceItem::SetPos(float posX) {
    GetNode().SetAnchoredPosition({posX, GetNode().AnchoredPosition().y});
}

} // namespace GameLogic
