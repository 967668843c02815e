/*
 * Shows the sign-in days and the boxes for accumulated days from the cached S2C_DaySignInfo, and
 * claims their rewards. RefreshView binds the widgets to the entries; a tap on one runs its
 * action, which sends a claim and notes its number in _requestedDay. The reply handlers explain a
 * refusal or open the reward popup, and once that is done the dialog is redrawn and may close
 * itself. Two fields steer taps: _seen holds back those not meant for the dialog, and
 * _canGetRewardDay says which day a tap beside the widgets collects.
 */
#include "GameLogic/SignIn/UIDaySign.h"

#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/SignIn/DaySignDataHelper.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbSignIn.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Task.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/TapRun.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float CollectedAlpha = 0.4f;
/// A tap this soon after the dialog came by itself was on its way to what lay under it, such as the entry that a
/// guide's finger pointed at a moment before: it has not seen the days, and collects none. Nor does any tap of a run
/// that began before then, until the finger rests.
constexpr double UnseenSeconds = 0.5;

/// Empty before it has arrived.
S2C_DaySignInfo SignInfo() {
    // Returns a copy, so a caller that keeps a pointer from FindEntry must first hold the result
    // in a local, as the CheckState methods do; a pointer into the temporary would dangle.
    const auto info = GameData::Instance().GetDaySignInfo();
    return info ? *info : S2C_DaySignInfo();
}

bool IsWaiting(const S2C_DaySignInfo::RewardEntry& entry) {
    return entry.value().state() == WaitSigned;
}

void ShowRewards(const std::vector<Ref<UIRewardBase>>& views, const std::vector<RewardItem>& rewards) {
    for (std::size_t i = 0; i < views.size(); ++i) {
        // With three views and two rewards the third view is hidden, as it may still show an
        // earlier reward. Rewards beyond the number of views are not shown.
        views[i]->GetNode().SetActive(i < rewards.size());
        if (i < rewards.size())
            views[i]->SetDataProvider(rewards[i].type, rewards[i].id, rewards[i].cnt);
    }
}

/// Gives the widgets the entries in order, and hides those that are left over.
template <class Widget, class Entries>
void Bind(const std::vector<Ref<Widget>>& widgets, const Entries& entries, const UIDaySignWidget::SignAction& action) {
    // With seven widgets and five entries, the last two are hidden and get day 0, which
    // OnClickBody ignores. Entries beyond the widgets get none, which is why other code asks
    // HasWidget before it relies on one.
    int index = 0;
    for (const Ref<Widget>& widget : widgets) {
        const bool used = index < entries.size();
        widget->GetNode().SetActive(used);
        widget->SetData(used ? entries[index++].key() : 0, action);
    }
}

template <class Widget>
bool HasWidget(const std::vector<Ref<Widget>>& widgets, int days) {
    return std::ranges::any_of(widgets, [days](const Ref<Widget>& widget) { return widget->Days() == days; });
}

/// Tells why a day or a box gave nothing.
template <class Entries>
void ExplainRefusal(const Entries& entries, int days, const char* notYetKey) {
    // Judged by the cached state. A day that is unknown, or that still waits although the claim
    // failed, has no reason to show there, so the general failure text is used.
    const auto* entry = FindEntry(entries, days);
    if (!entry || IsWaiting(*entry))
        UiMgr::ToastKey("dailysign_failed");
    else if (entry->value().state() == Signed)
        UiMgr::ToastKey("dailysign_collected");
    else
        UiMgr::Toast(LocalizationSet::FormatStringByKey(notYetKey, days));
}

void RecordDiamonds(const Reward& reward) {
    if (reward.counter().diamond() > 0)
        VemtRecord::Record_gem_get_success("function_dailysign_get", reward.counter().diamond());
}

void RefreshTopCoinCount(const PlayerCounter& gained) {
    // Names just the counters that grew, and sends no event when neither did.
    std::vector<RewardType> types;
    if (gained.coin() > 0)
        types.push_back(RewardType::Coin);
    if (gained.diamond() > 0)
        types.push_back(RewardType::Diamond);
    if (!types.empty())
        GameEvent::Send(Events::RefreshCounterTopView, types);
}

} // namespace

// The widgets

void UIDaySignWidget::Describe(Fields& fields) {
    fields.Method("OnClickBody", this, &UIDaySignWidget::OnClickBody);
}

void UIDaySignWidget::SetData(int days, SignAction action) {
    _days = days;
    _signAction = std::move(action);
    // Comes last, as CheckState finds its entry through Days().
    CheckState();
}

void UIDaySignWidget::OnClickBody() {
    SoundHelper::PlayIconClick();
    if (_signAction && _days > 0)
        _signAction(_days);
}

void UIDaySignItem::Describe(Fields& fields) {
    UIDaySignWidget::Describe(fields);
    fields("normalObj", _normalObj)("getMark", _getMark)("normalDayText", _normalDayText);
    fields("normalRewardRoot", _normalRewardRoot)("normalRewards", _normalRewards);
    fields("claimObj", _claimObj)("claimDayText", _claimDayText)("claimRewards", _claimRewards);
}

void UIDaySignItem::CheckState() {
    const S2C_DaySignInfo info = SignInfo();
    // The entry points into the local copy above and is valid as long as that is.
    const auto* entry = FindEntry(info.signreward(), Days());
    if (!entry)
        return;
    const std::string day = LocalizationSet::FormatStringByKey("dailysign_day", Days());
    _normalDayText->SetText(day);
    _claimDayText->SetText(day);
    const std::vector<RewardItem> rewards = CounterExtension::ToRewardItems(entry->value().reward());
    // Both looks are filled whatever the state, so that the switch below needs only to show one
    // and hide the other.
    ShowRewards(_normalRewards, rewards);
    ShowRewards(_claimRewards, rewards);

    const bool collected = entry->value().state() == Signed;
    // Exactly one of the two looks is visible. A collected day keeps the normal one, with its mark
    // on and its rewards faded.
    _normalObj->SetActive(!IsWaiting(*entry));
    _claimObj->SetActive(IsWaiting(*entry));
    _getMark->SetActive(collected);
    _normalRewardRoot->SetAlpha(collected ? CollectedAlpha : 1);
}

void UIDaySignBox::Describe(Fields& fields) {
    UIDaySignWidget::Describe(fields);
    fields("getObj", _getObj)("notAllowObj", _notAllowObj)("notAllowText", _notAllowText);
    fields("canClaimObj", _canClaimObj)("canClaimText", _canClaimText);
}

void UIDaySignBox::SetPositionX(float x) {
    // The height set in the layout is kept.
    GetNode().SetAnchoredPosition({x, GetNode().AnchoredPosition().y});
}

void UIDaySignBox::CheckState() {
    const S2C_DaySignInfo info = SignInfo();
    const auto* entry = FindEntry(info.accumulatereward(), Days());
    if (!entry)
        return;
    _notAllowText->SetText(std::to_string(Days()));
    _canClaimText->SetText(std::to_string(Days()));
    // Each of these states has a node of its own; an entry in any other state shows none of the
    // three.
    _notAllowObj->SetActive(entry->value().state() == NotSignedNotBegin);
    _getObj->SetActive(entry->value().state() == Signed);
    _canClaimObj->SetActive(IsWaiting(*entry));
}

// The dialog

void UIDaySign::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("progressBar", _progressBar)("boxList", _boxList)("signList", _signList)("btmTipText", _btmTipText);
    fields.Method("OnClickBgBtn", this, &UIDaySign::OnClickBgBtn);
    // The close button shares the background's handler, so it too collects a waiting day before it
    // closes anything.
    fields.Method("OnClickCloseBtn", this, &UIDaySign::OnClickBgBtn);
}

void UIDaySign::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    // The table's largest number of days stands for the full bar: rows of 7, 14 and 30 make it 30.
    // Starting from the field's initial 1 keeps the divisor in ShareOfMaxDays above zero.
    for (const DRSignIn& row : TableMgr::Table().TbSignIn().DataList())
        _maxDays = std::max(_maxDays, static_cast<float>(row.Days));
}

void UIDaySign::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // A dialog the player asked for takes taps at once. One that came by itself waits for
    // SeeOnceTapsRest, which is started for this opening.
    _seen = Form()->askedByPlayer;
    if (!_seen)
        Coroutine::Start(Opening(), SeeOnceTapsRest());
    DaySignDataHelper::SaveOpenUIDaySignTime(Utils::GetServerSeconds());
    // Draws what is cached at once; later info replies without an error redraw it.
    RefreshView();
    NetworkManager::AddEvent(CMD_DaySignInfo, Opening(), [this](const S2C_DaySignInfo& reply) {
        if (reply.errcode() == 0)
            RefreshView();
    });
    NetworkManager::AddEvent(CMD_DaySign, Opening(), this, &UIDaySign::OnDaySignHandler);
    NetworkManager::AddEvent(CMD_DaySignAccumulate, Opening(), this, &UIDaySign::OnDaySignAccumulateHandler);
}

void UIDaySign::RefreshView() {
    const S2C_DaySignInfo info = SignInfo();
    RefreshProgress();
    // A tap that was not aimed at the dialog shows that it was seen, and does nothing more.
    Bind(_signList, info.signreward(), [this](int day) {
        if (_seen)
            BeginSign(day);
        else
            Nod();
    });
    Bind(_boxList, info.accumulatereward(), [this](int days) {
        if (_seen)
            OnSignBoxClick(days);
        else
            Nod();
    });
    // Must follow Bind, which gives the boxes their days. At 15 of 30 days on a bar 600 wide, a
    // box sits at x = 300.
    for (const auto& box : _boxList)
        box->SetPositionX(ShareOfMaxDays(box->Days()) * _progressBar->GetNode().Size().x);

    // The first waiting day in the order of the entries. One without a widget is passed over as 0,
    // so that a tap beside the widgets does not collect a day the player cannot see.
    const auto waiting = std::find_if(info.signreward().begin(), info.signreward().end(), IsWaiting);
    SetWaitingDay(waiting != info.signreward().end() && HasWidget(_signList, waiting->key()) ? waiting->key() : 0);
}

void UIDaySign::RefreshProgress() {
    _progressBar->SetFillAmount(ShareOfMaxDays(SignInfo().signedin()));
}

float UIDaySign::ShareOfMaxDays(int days) const {
    return _maxDays > 0 ? static_cast<float>(days) / _maxDays : 0;
}

void UIDaySign::SetWaitingDay(int day) {
    // The day and the hint are set together, so the hint tells what a tap beside the widgets will
    // do: collect or close.
    _canGetRewardDay = day;
    if (_btmTipText)
        _btmTipText->SetText(GetLocalize(day > 0 ? "comm_taptocollect" : "comm_taptocon"));
}

Task<> UIDaySign::SeeOnceTapsRest() {
    co_await TapRun::UntilOver(UnseenSeconds);
    _seen = true;
}

void UIDaySign::OnClickBgBtn() {
    // Until the dialog counts as seen, such a tap neither collects nor closes.
    if (!_seen) {
        Nod();
        return;
    }
    SoundHelper::PlayIconClick();
    if (_canGetRewardDay > 0)
        BeginSign(_canGetRewardDay);
    else
        Close();
}

void UIDaySign::BeginSign(int day) {
    C2S_DaySign request;
    request.set_day(day);
    // If the claim cannot be sent, no cover goes up and _canGetRewardDay stays, so the next tap
    // tries the same day again.
    if (!NetworkManager::SendClaim(Opening(), CMD_DaySign, request))
        return;
    UiMgr::ShowTransparentLoading();
    *_requestedDay = day;
}

void UIDaySign::OnSignBoxClick(int days) {
    C2S_DaySignAccumulate request;
    request.set_day(days);
    // Works as BeginSign does and shares _requestedDay with it, so that field may hold a day or a
    // number of accumulated days; each reply handler looks it up among its own entries.
    if (!NetworkManager::SendClaim(Opening(), CMD_DaySignAccumulate, request))
        return;
    UiMgr::ShowTransparentLoading();
    *_requestedDay = days;
}

void UIDaySign::OnDaySignHandler(const S2C_DaySign& reply) {
    UiMgr::CloseLoading();
    // After a refusal too: otherwise every tap would ask again, and the dialog could never be left.
    if (reply.errcode() == 0 || *_requestedDay == _canGetRewardDay)
        SetWaitingDay(0);
    // The refused number comes from _requestedDay, and the cached entry for it supplies the
    // reason.
    if (reply.errcode() != 0)
        return ExplainRefusal(SignInfo().signreward(), *_requestedDay, "dailysign_day_not_yet");
    VemtRecord::Record_signin_claim(reply.day());
    RecordDiamonds(reply.reward());
    // A day beyond the widgets is still recorded above, but gets no popup.
    if (HasWidget(_signList, reply.day()))
        ShowReward(reply.reward());
}

// Leaves _canGetRewardDay alone, as a tap beside the widgets collects days and not boxes.
void UIDaySign::OnDaySignAccumulateHandler(const S2C_DaySignAccumulate& reply) {
    UiMgr::CloseLoading();
    if (reply.errcode() != 0)
        return ExplainRefusal(SignInfo().accumulatereward(), *_requestedDay, "dailysign_box_not_yet");
    RecordDiamonds(reply.reward());
    if (HasWidget(_boxList, reply.day()))
        ShowReward(reply.reward());
}

void UIDaySign::ShowReward(const Reward& reward) {
    // The popup has a hint of its own at nearly the same height.
    if (_btmTipText)
        _btmTipText->GetNode().SetActive(false);
    // The callback may run after the dialog has closed, so it carries the opening to test and its
    // own copy of the counters; the reply they came from is gone by then.
    UiMgr::OpenUISimpleReward(reward, [this, opening = Opening(), gained = reward.counter()] {
        // Comes before the test, as the counters it refreshes lie outside this dialog and must be
        // right even if that is closed.
        RefreshTopCoinCount(gained);
        if (!opening.IsAlive())
            return;
        if (_btmTipText)
            _btmTipText->GetNode().SetActive(true);
        // Brings back the hint's text and the next waiting day, in case the dialog stays open.
        RefreshView();
        TryAutoClose();
    });
}

void UIDaySign::TryAutoClose() {
    const S2C_DaySignInfo info = SignInfo();
    // A box still waiting keeps the dialog open, so that the player can collect it.
    if (std::none_of(info.accumulatereward().begin(), info.accumulatereward().end(), IsWaiting))
        Close();
}

REGISTER_COMPONENT(UIDaySignItem);
REGISTER_COMPONENT(UIDaySignBox);
REGISTER_COMPONENT(UIDaySign);

} // namespace GameLogic
