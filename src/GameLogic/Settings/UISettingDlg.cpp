// The settings dialog: who the player is, the sound and vibration switches, and the ways to the other settings.

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Settings/Account/LoginPanel.h"
#include "GameLogic/Settings/FeedbackHelper.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/Sound/SoundExtension.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbUserHead.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "Platform/Host/Shell.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

/// The player's head and its frame, which the dialog shows by the player's choice.
std::vector<std::string> AvatarSprites() {
    // Stays empty without player data; a head or frame whose id has no table row is left out, so
    // there are zero to two names.
    std::vector<std::string> sprites;
    const auto player = GameData::Instance().GetPlayerInfo();
    if (!player)
        return sprites;
    const auto& table = TableMgr::Table().TbUserHead();
    for (const int id : {player->avatar(), player->frame()}) {
        // Takes the asset name through the same loader as RefreshPlayerAvatar, so that the names
        // listed here are those of the sprites shown there.
        if (const DRUserHead* row = table.GetOrDefault(id))
            sprites.push_back(ResourceHelper::LoadPlayerHeadFrameSprite.SpriteName(row->AssetName));
    }
    return sprites;
}

} // namespace

// Hands over the function, not its result: the player's choice is not read here but when the
// function is called.
void RegisterSettingsAhead() {
    UIExtension::RegisterTableSprites(EUIFormType::UISetting, &AvatarSprites);
}

/// An on/off button with a look for each state.
class UISettingToggle : public Component {
public:
    /// Only for the player's taps.
    Platform::Event<bool> onChange;

    bool IsOn() const { return _isOn; }

    // Sets the look and the state without raising onChange, so RefreshViews can show the saved
    // settings without writing them back.
    void CheckState(bool isOn) {
        _isOn = isOn;
        _selectRootObj->SetActive(isOn);
        _unSelectRootObj->SetActive(!isOn);
    }

    void Describe(Fields& fields) override {
        fields("selectRootObj", _selectRootObj)("unSelectRootObj", _unSelectRootObj)("onChange", onChange);
        fields.Method("OnClickBodyBtn", this, &UISettingToggle::OnClickBodyBtn);
    }

private:
    void OnClickBodyBtn() {
        // The state flips first, as the listeners are given the new value: a tap on a switch that
        // is off reports true.
        CheckState(!_isOn);
        onChange(_isOn);
        SoundHelper::PlayIconClick(); // After the change, so that it is heard only with the effects on.
    }

    Ref<Node> _selectRootObj;
    Ref<Node> _unSelectRootObj;
    bool _isOn = false;
};

class UISettingDlg : public BaseDialog {
public:
    void Describe(Fields& fields) override;

private:
    void OnOpen(const UserData& userData) override;

    void RefreshViews();
    void RefreshButtons();
    void RefreshPlayerNameText();
    void RefreshLanguageText();
    void RefreshPlayerAvatar();

    // The switch says "on" while the sound code stores "muted", hence the negation: on means
    // Mute(..., false).
    void OnMusicChanged(bool isOn) { SoundExtension::Mute(SettingMusicType::Music, !isOn); }
    void OnEffectChanged(bool isOn);
    void OnVibrationChanged(bool isOn) { VibrateManager::Instance().SetVibrate(isOn); }

    void OnClickUIDBtn();
    void OnClickChangeHeadBtn();
    void OnClickChangeNameBtn();
    void OnClickLanguageBtn();
    void OnClickContentUsBtn() { OpenWithSound(EUIFormType::UISettingFeedback); }
    void OnClickRemindersBtn() { OpenWithSound(EUIFormType::UINotificationSwitch); }
    void OnClickRedeemBtn();
    void OnClickEulaBtn() { OpenUrl(Deployment().termsUrl); }
    void OnClickPrivacyPolicyBtn() { OpenUrl(Deployment().privacyUrl); }
    void OnClickPrivacyOptionsBtn();
    void OnClickFAQBtn();
    void OnClickDeveloperBtn() { OpenWithSound(EUIFormType::UIDebugScreen); }

    // Plays the click and opens the form; data is empty for forms that need none, and is moved on
    // to the form.
    static void OpenWithSound(EUIFormType form, UserData data = {});
    /// For another dialog to call back, however long it outlives this one.
    std::function<void()> Refresher(void (UISettingDlg::*refresh)());

    Ref<UISettingToggle> _toggleMusic;
    Ref<UISettingToggle> _toggleEffect;
    Ref<UISettingToggle> _toggleVibration;
    Ref<Text> _userNameText;
    Ref<Text> _userIdText;
    Ref<Text> _versionText;
    Ref<Text> _languageText;
    Ref<Image> _userHeadImage;
    Ref<Image> _userHeadFrameImage;
    // Follows the LightEffect of the player's frame, not of the head.
    Ref<Node> _shiny;
    Ref<Node> _copyUserIdButton;
    Ref<Node> _remindersButton;
    Ref<Node> _contactUsButton;
    Ref<Node> _eulaButton;
    Ref<Node> _privacyPolicyButton;
    Ref<Node> _privacyOptionsButton;
    Ref<Node> _faqButton;
    Ref<Node> _developerButton;
    Ref<Node> _loginPanel;
};

// The strings are the names under which fields and handlers are handed out, and they are
// independent of the C++ identifiers: _faqButton goes by "FAQButton". A renamed member leaves its
// string as it is, and a new button needs both its field and its method entered here.
void UISettingDlg::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("toggleMusic", _toggleMusic)("toggleEffect", _toggleEffect)("toggleVibration", _toggleVibration);
    fields("userNameText", _userNameText)("userIdText", _userIdText)("versionText", _versionText);
    fields("languageText", _languageText)("loginPanel", _loginPanel);
    fields("userHeadImage", _userHeadImage)("userHeadFrameImage", _userHeadFrameImage)("shiny", _shiny);
    fields("copyUserIdButton", _copyUserIdButton)("remindersButton", _remindersButton);
    fields("contactUsButton", _contactUsButton)("FAQButton", _faqButton)("eulaButton", _eulaButton);
    fields("privacyPolicyButton", _privacyPolicyButton)("privacyOptionsButton", _privacyOptionsButton);
    fields("developerButton", _developerButton);
    fields.Method("OnMusicChanged", this, &UISettingDlg::OnMusicChanged);
    fields.Method("OnEffectChanged", this, &UISettingDlg::OnEffectChanged);
    fields.Method("OnVibrationChanged", this, &UISettingDlg::OnVibrationChanged);
    fields.Method("OnClickUIDBtn", this, &UISettingDlg::OnClickUIDBtn);
    fields.Method("OnClickChangeHeadBtn", this, &UISettingDlg::OnClickChangeHeadBtn);
    fields.Method("OnClickChangeNameBtn", this, &UISettingDlg::OnClickChangeNameBtn);
    fields.Method("OnClickLanguageBtn", this, &UISettingDlg::OnClickLanguageBtn);
    fields.Method("OnClickContentUsBtn", this, &UISettingDlg::OnClickContentUsBtn);
    fields.Method("OnClickRemindersBtn", this, &UISettingDlg::OnClickRemindersBtn);
    fields.Method("OnClickRedeemBtn", this, &UISettingDlg::OnClickRedeemBtn);
    fields.Method("OnClickEulaBtn", this, &UISettingDlg::OnClickEulaBtn);
    fields.Method("OnClickPrivacyPolicyBtn", this, &UISettingDlg::OnClickPrivacyPolicyBtn);
    fields.Method("OnClickPrivacyOptionsBtn", this, &UISettingDlg::OnClickPrivacyOptionsBtn);
    fields.Method("OnClickFAQBtn", this, &UISettingDlg::OnClickFAQBtn);
    fields.Method("OnClickDeveloperBtn", this, &UISettingDlg::OnClickDeveloperBtn);
}

void UISettingDlg::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Runs at each opening, as settings, player data and available functions may have changed
    // since the last one.
    RefreshViews();
    VemtRecord::Record_setting_show();
}

// Reads each value from its owner and keeps no copy. The name, language and avatar have methods of
// their own because the dialogs that change them call back just that one part.
void UISettingDlg::RefreshViews() {
    _toggleMusic->CheckState(!SoundExtension::IsMuted(SettingMusicType::Music));
    // Reads the Sound channel alone. This is enough for a change made by the switch, as
    // OnEffectChanged mutes Sound and UISound together.
    _toggleEffect->CheckState(!SoundExtension::IsMuted(SettingMusicType::Sound));
    _toggleVibration->CheckState(VibrateManager::Instance().VibrateEnabled());
    _userIdText->SetText(fmt::format("ID:{}", GameData::Instance().GetPlayerId()));
    _versionText->SetText("v" + AppVersion());
    RefreshPlayerNameText();
    RefreshLanguageText();
    RefreshPlayerAvatar();
    RefreshButtons();
}

/// What would lead nowhere in this deployment is not shown.
void UISettingDlg::RefreshButtons() {
    // Hidden only when there is neither a server nor an id: an id of 0 without a server is nothing
    // worth copying, while with a server the button shows whatever the id.
    _copyUserIdButton->SetActive(NetConstant::HasServer() || GameData::Instance().GetPlayerId() != 0);
    _remindersButton->SetActive(GameFuncMgr::IsCanEnterFunction(EGameFuncType::NotificationToggle));
    // The same check that the rating prompt makes before it leads a low rating to the feedback
    // dialog.
    _contactUsButton->SetActive(FeedbackHelper::IsAvailable());
    _faqButton->SetActive(GameFuncMgr::IsCanShowFunction(EGameFuncType::FAQ));
    _privacyOptionsButton->SetActive(AdManager::Instance().ShouldShowPrivacyOptions());
    _developerButton->SetActive(TestConfig::IsDebugMode());
    _eulaButton->SetActive(!Deployment().termsUrl.empty());
    _privacyPolicyButton->SetActive(!Deployment().privacyUrl.empty());
    // Must follow the two lines above, as it reads the flags they set. The common parent shows
    // when at least one link does: with a terms page and no privacy page it stays, with neither it
    // goes, so no empty group is left.
    _eulaButton->Parent()->SetActive(_eulaButton->ActiveSelf() || _privacyPolicyButton->ActiveSelf());
    _loginPanel->SetActive(LoginPanel::IsAvailable());
}

void UISettingDlg::RefreshPlayerNameText() {
    const auto player = GameData::Instance().GetPlayerInfo();
    // Covers both missing player data and an empty name with the same fixed text, so the line is
    // never blank.
    _userNameText->SetText(player && !player->name().empty() ? player->name() : "Player_2938");
}

void UISettingDlg::RefreshLanguageText() {
    // The key is built from the language's name in lower case: a language called "French" gives
    // "setting_language_french". Each language offered therefore needs a text under such a key.
    _languageText->SetKey("setting_language_" + ToLower(Localization::CurrentLanguage()));
}

void UISettingDlg::RefreshPlayerAvatar() {
    const auto player = GameData::Instance().GetPlayerInfo();
    // Without player data the pictures stay as they are. Below, head and frame are looked up
    // apart, so an id without a table row leaves only its own picture unchanged.
    if (!player)
        return;
    const auto& table = TableMgr::Table().TbUserHead();
    if (const DRUserHead* head = table.GetOrDefault(player->avatar()))
        _userHeadImage->SetSprite(ResourceHelper::LoadPlayerHeadFrameSprite(head->AssetName));
    if (const DRUserHead* frame = table.GetOrDefault(player->frame())) {
        _userHeadFrameImage->SetSprite(ResourceHelper::LoadPlayerHeadFrameSprite(frame->AssetName));
        // Set in both directions, so a change from a frame with the effect to one without it also
        // puts the effect out.
        _shiny->SetActive(frame->LightEffect == 1);
    }
}

// One switch governs two channels. The click that UISettingToggle plays after this call depends on
// them being set already.
void UISettingDlg::OnEffectChanged(bool isOn) {
    SoundExtension::Mute(SettingMusicType::Sound, !isOn);
    SoundExtension::Mute(SettingMusicType::UISound, !isOn);
}

// The common way for the buttons that just open a form; those that first have to decide something
// play the click themselves.
void UISettingDlg::OpenWithSound(EUIFormType form, UserData data) {
    SoundHelper::PlayIconClick();
    UIExtension::OpenUIForm(form, std::move(data));
}

// Binds one refresh method to this dialog. The returned function holds a Ref and tests it at each
// call, so once the dialog is gone it does nothing; a captured bare pointer would dangle there.
// The Refresh methods take no arguments and read the data anew, so the other dialog need not pass
// what was changed.
std::function<void()> UISettingDlg::Refresher(void (UISettingDlg::*refresh)()) {
    return [dialog = Ref<UISettingDlg>(this), refresh] {
        if (dialog)
            std::invoke(refresh, *dialog);
    };
}

void UISettingDlg::OnClickUIDBtn() {
    SoundHelper::PlayIconClick();
    // Copies the line as shown, prefix included: for player 42 the clipboard holds "ID:42".
    Clipboard::SetText(_userIdText->GetText());
    UiMgr::ToastKey("comm_copy_success");
}

void UISettingDlg::OnClickChangeHeadBtn() {
    // The head dialog calls this after a successful change and also after a purchase; the refresh
    // then simply draws the same picture again if nothing new is worn.
    OpenWithSound(EUIFormType::UISettingHead, UISettingHeadData{Refresher(&UISettingDlg::RefreshPlayerAvatar)});
}

void UISettingDlg::OnClickChangeNameBtn() {
    OpenWithSound(EUIFormType::UISettingRename, UISettingRenameData{Refresher(&UISettingDlg::RefreshPlayerNameText)});
}

void UISettingDlg::OnClickLanguageBtn() {
    // Only the language line is handed over for refresh; the other texts of this dialog are not
    // redrawn by this callback.
    OpenWithSound(EUIFormType::UISettingLanguage, UISettingLanguageData{Refresher(&UISettingDlg::RefreshLanguageText)});
}

void UISettingDlg::OnClickRedeemBtn() {
    SoundHelper::PlayIconClick();
    // The redeem button is not hidden by RefreshButtons while its function is locked, so the check
    // is made at the tap: the player is told the value that unlocks it. Without a table row there
    // is nothing to tell and only the click is heard.
    if (GameFuncMgr::IsCanEnterFunction(EGameFuncType::CDKey))
        UIExtension::OpenUIForm(EUIFormType::UICDKey);
    else if (const DRGameFunc* row = GameFuncMgr::GetData(EGameFuncType::CDKey))
        UiMgr::Toast(LocalizationSet::FormatStringByKey("comm_lockedtoast", row->UnlockValue1));
}

void UISettingDlg::OnClickPrivacyOptionsBtn() {
    SoundHelper::PlayIconClick();
    AdManager::Instance().ShowPrivacyOptionsForm();
    AdManager::Instance().RecordCmpOptions();
}

void UISettingDlg::OnClickFAQBtn() {
    SoundHelper::PlayIconClick();
    UiMgr::ToastKey("comm_function_temunlock");
}

REGISTER_COMPONENT(UISettingToggle);
REGISTER_COMPONENT(UISettingDlg);

} // namespace GameLogic
