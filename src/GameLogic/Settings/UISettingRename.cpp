// The rename dialog. It checks the name and shows the price; the local server charges, counts and stores.

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Utility/NameDetection.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/InputField.h"

namespace GameLogic {
namespace {

// Both bounds are allowed lengths, counted in UTF-16 units by Utf16Length and not in bytes.
constexpr int MinNameLength = 2;
constexpr int MaxNameLength = 12;
// Serves for an empty name, the player's present name and a name that the reply refuses, and as
// the toast for a tap on a name that will not do.
constexpr char NotAccepted[] = "setting_name_content6";

// Counts the UTF-16 units the text would take, without decoding it. A byte from 0xF0 up starts a
// four-byte character, which needs two units; a continuation byte (10xxxxxx) adds nothing; any
// other byte adds one. The bytes 61, C3 A9, F0 9F 98 80 are three characters and give 1 + 1 + 2 =
// 4. The input is taken to be valid UTF-8.
int Utf16Length(std::string_view utf8) {
    int length = 0;
    for (const unsigned char byte : utf8)
        length += byte >= 0xF0 ? 2 : (byte & 0xC0) != 0x80;
    return length;
}

/// The key of the text that says what is wrong with a trimmed name; null for a good one.
const char* Refusal(const std::string& name) {
    // Before the player info is there, the comparison with the present name is skipped and the
    // other checks still run.
    const auto player = GameData::Instance().GetPlayerInfo();
    if (name.empty() || (player && name == player->name()))
        return NotAccepted;
    // Comes after the test for an empty name, which would otherwise be reported as one of the
    // wrong length. Seven characters of two units each make 14 and are refused.
    if (const int length = Utf16Length(name); length < MinNameLength || length > MaxNameLength)
        return "setting_name_content7";
    if (NameDetection::ContainsForbiddenChars(name) || NameDetection::Instance().ExistBadWord(name))
        return "setting_name_content4";
    return nullptr;
}

} // namespace

// The change button carries the verdict on the name: ShowRefusal switches it, and OnClickChangeBtn
// reads it back after a fresh check. A name that passes goes out as a claim, and isWaiting blocks
// further taps until OnPlayerChangeNameHandler has the reply.
class UISettingRename : public BaseDialog {
public:
    void Describe(Fields& fields) override;

private:
    void OnOpen(const UserData& userData) override;

    void RefreshView();
    /// Null takes the refusal back.
    void ShowRefusal(const char* key);
    void OnTyped(const std::string& text);
    /// Trims the input, and shows whether it will do.
    void CheckNameCompliance();
    void OnClickChangeBtn();
    void SendChangeNameMsg();
    void OnPlayerChangeNameHandler(const S2C_PlayerChangeName& reply);

    Ref<Button> _changeNameButton;
    Ref<InputField> _inputField;
    Ref<Text> _tipText;
    Ref<Text> _needDiaText;
    Ref<Node> _freeObj;
    Ref<Node> _btnFreeObj;
    Ref<Node> _needDiaObj;
    Ref<Node> _btnDiaObj;

    // State of a single opening, so a new one starts with isWaiting false even if the last was
    // left with a claim on its way.
    struct Shown {
        UISettingRenameData data;
        bool isWaiting = false;
    };

    PerOpening<Shown> _shown{this};
    // The price as RefreshView last showed it, 0 while renaming is free. The tap and the reply
    // handler use this value and do not work it out again.
    int _costDiamond = 0;
};

void UISettingRename::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("changeNameButton", _changeNameButton)("inputField", _inputField);
    fields("tipText", _tipText)("needDiaText", _needDiaText);
    fields("freeObj", _freeObj)("btnFreeObj", _btnFreeObj)("needDiaObj", _needDiaObj)("btnDiaObj", _btnDiaObj);
    // OnTyped and OnClickChangeBtn are reached through these names alone, so a changed string cuts
    // off whatever is bound to it.
    fields.Method("OnTyped", this, &UISettingRename::OnTyped);
    fields.Method("CheckNameCompliance", this, &UISettingRename::CheckNameCompliance);
    fields.Method("OnClickChangeBtn", this, &UISettingRename::OnClickChangeBtn);
}

void UISettingRename::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // The data is required here: without it the dialog closes before anything is shown, recorded
    // or listened for.
    const auto* data = DataAs<UISettingRenameData>(userData);
    if (!data)
        return Close();
    _shown->data = *data;
    VemtRecord::Record_rename_show();
    RefreshView();
    NetworkManager::AddEvent(CMD_PlayerChangeName, Opening(), this, &UISettingRename::OnPlayerChangeNameHandler);
}

void UISettingRename::RefreshView() {
    _inputField->SetText("");
    _tipText->SetText("");
    // The input has just been emptied, and an empty name is refused.
    _changeNameButton->SetInteractable(false);

    const auto player = GameData::Instance().GetPlayerInfo();
    // A missing player counts as no renames so far. With one free rename in the table, a count of
    // 0 is free and a count of 1 costs diamonds.
    const bool isFree = (player ? player->changenametimes() : 0) < TableConfigHelper::GetChangeNameFreeTimes();
    _costDiamond = isFree ? 0 : TableConfigHelper::GetChangeNameCost();
    _needDiaText->SetText(std::to_string(_costDiamond));
    _freeObj->SetActive(isFree);
    _btnFreeObj->SetActive(isFree);
    _needDiaObj->SetActive(!isFree);
    _btnDiaObj->SetActive(!isFree);
}

// The text and the button change together here, so a reason is never shown beside a button that
// this call left lit.
void UISettingRename::ShowRefusal(const char* key) {
    _tipText->SetText(key ? GetLocalize(key) : "");
    _changeNameButton->SetInteractable(!key);
}

/// A good name lights the button up at once, but a half-typed one is not scolded.
void UISettingRename::OnTyped(const std::string& text) {
    // A bad name changes nothing: if a thirteenth letter follows twelve good ones, the button
    // stays lit until CheckNameCompliance runs, which the tap itself sees to.
    if (!Refusal(NameDetection::TrimSpace(text)))
        ShowRefusal(nullptr);
}

void UISettingRename::CheckNameCompliance() {
    // The trimmed text is written back, so that the name judged here is the one that
    // SendChangeNameMsg reads from the field.
    _inputField->SetText(NameDetection::TrimSpace(_inputField->GetText()));
    ShowRefusal(Refusal(_inputField->GetText()));
}

void UISettingRename::OnClickChangeBtn() {
    // A second claim before the first reply could be charged as another rename.
    if (_shown->isWaiting)
        return;
    SoundHelper::PlayIconClick();
    // Checked again at the tap, as OnTyped leaves the button lit when a good name turns bad.
    CheckNameCompliance();
    // The first obstacle decides: a refused name, then too few diamonds, which leads to the store,
    // then a missing network, which matters only if there is a server. The tip text already gives
    // the exact reason for a refusal; the toast is the general one.
    if (!_changeNameButton->Interactable())
        UiMgr::ToastKey(NotAccepted);
    else if (_costDiamond > 0 && !GameData::IsDiamondFull(_costDiamond))
        StoreDataHelper::TestOpenStoreDiamond(true);
    else if (NetworkManager::IsNetNotReachable() && NetConstant::HasServer())
        UiMgr::ToastKey("net/err_connect");
    else
        SendChangeNameMsg();
}

void UISettingRename::SendChangeNameMsg() {
    C2S_PlayerChangeName request;
    request.set_playername(_inputField->GetText());
    // A claim, as a name may cost diamonds: one that could not be saved says so as every claim does.
    if (!NetworkManager::SendClaim(Opening(), CMD_PlayerChangeName, request))
        return;
    // Set once the claim is sent. If sending fails, the flag stays false and the player can tap
    // again.
    _shown->isWaiting = true;
    UiMgr::ShowTransparentLoading();
}

void UISettingRename::OnPlayerChangeNameHandler(const S2C_PlayerChangeName& reply) {
    // Cleared for any reply, so that the player can try another name after a refusal.
    _shown->isWaiting = false;
    UiMgr::CloseLoading();
    if (reply.errcode() == ErrCodes::Server_Error)
        return; // Not saved, and nothing was spent: the name was not refused, and "Not Saved" says what happened.
    if (reply.errcode() != ErrCodes::Ok) {
        // This also turns the button off, until OnTyped or CheckNameCompliance finds a name that
        // passes.
        ShowRefusal(NotAccepted);
        return UiMgr::ToastKey(NotAccepted);
    }
    // A free rename is no purchase and is not recorded as one.
    if (_costDiamond > 0)
        VemtRecord::Record_item_buy_success("setup_changename_usegem", _costDiamond);
    UiMgr::ToastKey("setting_name_content5");
    // Runs before Close, as the callback is kept in the state of this opening.
    if (_shown->data.OnFinishAction)
        _shown->data.OnFinishAction();
    Close();
}

REGISTER_COMPONENT(UISettingRename);

} // namespace GameLogic
