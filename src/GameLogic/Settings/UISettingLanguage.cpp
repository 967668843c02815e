// The list of languages. A choice is applied once the local server has stored it.

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LanguageSetting.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// One language; its node is named after it.
class LanguageToggle : public Component {
public:
    // The node's name is the row's sole record of its language: SetData writes it, and
    // SelectCurrentLanguage compares it with the current one.
    const std::string& Language() const { return GetNode().Name(); }
    void SetIsOnWithoutNotify(bool isOn) { _toggle->SetIsOnWithoutNotify(isOn); }

    void SetData(Ref<ToggleGroup> group, const std::string& language, std::function<void(bool isOn)> onSelected) {
        GetNode().SetName(language);
        // Both labels get the same key, built in lower case: a language named "English" looks up
        // "setting_language_english".
        for (const Ref<Text>& label : {_txtLanguage1, _txtLanguage2})
            label->SetKey("setting_language_" + ToLower(language));
        _toggle->SetGroup(group);
        _toggle->onValueChanged.Connect(this, std::move(onSelected));
    }

    void Describe(Fields& fields) override {
        fields("toggle", _toggle)("txtLanguage1", _txtLanguage1)("txtLanguage2", _txtLanguage2);
    }

private:
    Ref<Toggle> _toggle;
    Ref<Text> _txtLanguage1;
    Ref<Text> _txtLanguage2;
};

// A tap on a row sends a claim, and the language changes when the reply is Ok and
// LanguageSetting::Choose accepts it. Until then _curSelectLan runs ahead of
// Localization::CurrentLanguage(); SelectCurrentLanguage brings the two together again after a
// failure.
class UISettingLanguage : public BaseDialog {
public:
    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        fields("languageGroup", _languageGroup)("rowTemplate", _rowTemplate);
    }

private:
    void OnInit(const UserData& userData) override {
        BaseDialog::OnInit(userData);
        for (const std::string& language : Localization::Languages()) {
            // The rows are made here and kept, so OnOpen has no more to do than mark the right
            // one.
            const auto row = _rowTemplate.Instantiate(_languageGroup->GetNode())->GetComponent<LanguageToggle>();
            // The language is captured by value, as the callback runs long after the loop.
            row->SetData(_languageGroup, language, [this, language](bool isOn) {
                // The row that goes off reports too, with isOn false, and must not send anything.
                // The comparison drops a report for the language already chosen or asked for.
                if (isOn && language != _curSelectLan)
                    OnSelectToggle(language);
            });
            _languageToggles.push_back(row);
        }
    }

    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        const auto* data = DataAs<UISettingLanguageData>(userData);
        // The data is optional here: without it _data stays as it was made, and OnLanguageChange
        // is tested before it is called.
        if (data)
            *_data = *data;
        SelectCurrentLanguage();
        NetworkManager::AddEvent(CMD_PlayerChangeLanguage, Opening(), this,
                                 &UISettingLanguage::OnPlayerChangeLanguageHandler);
    }

    void SelectCurrentLanguage() {
        _curSelectLan = Localization::CurrentLanguage();
        // Set without notifying, as showing the state is not a choice and must not reach the rows'
        // callbacks.
        for (const Ref<LanguageToggle>& row : _languageToggles)
            row->SetIsOnWithoutNotify(row->Language() == _curSelectLan);
    }

    void OnSelectToggle(const std::string& language) {
        SoundHelper::PlayIconClick();
        C2S_PlayerChangeLanguage request;
        request.set_lan(language);
        // A claim, so that a language that could not be saved says so as every claim does.
        if (!NetworkManager::SendClaim(Opening(), CMD_PlayerChangeLanguage, request))
            return;
        // Moved before the reply comes, so that the same row reporting again does not send a
        // second claim.
        _curSelectLan = language;
        UiMgr::ShowTransparentLoading();
    }

    void OnPlayerChangeLanguageHandler(const S2C_PlayerChangeLanguage& reply) {
        // The cover from OnSelectToggle comes down before the reply is judged, so that no early
        // return below leaves it up.
        UiMgr::CloseLoading();
        if (reply.errcode() == ErrCodes::Server_Error)
            return SelectCurrentLanguage(); // Not saved, and "Not Saved" says so: the language is as it was.
        // Choose runs for an Ok reply alone, as the test before it cuts the condition short. If it
        // turns the language down, that counts as a failure like any other error code.
        if (reply.errcode() != ErrCodes::Ok || !LanguageSetting::Choose(reply.lan())) {
            SelectCurrentLanguage();
            return UiMgr::ToastKey("setting_changelanguage_fail_toast");
        }
        // Sent once Choose has succeeded, so that listeners find the new language in place.
        GameEvent::Send(Events::GameLanguageChangeNotify);
        UiMgr::ToastKey("setting_changelanguage_success_toast");
        // Called before Close, as _data belongs to the opening that Close ends.
        if (_data->OnLanguageChange)
            _data->OnLanguageChange();
        Close();
    }

    Ref<ToggleGroup> _languageGroup;
    TemplateRef _rowTemplate;

    std::vector<Ref<LanguageToggle>> _languageToggles;
    // The language of the row that counts as selected: the current one, or the one asked for while
    // its reply is awaited.
    std::string _curSelectLan;
    PerOpening<UISettingLanguageData> _data{this};
};

REGISTER_COMPONENT(LanguageToggle);
REGISTER_COMPONENT(UISettingLanguage);

} // namespace GameLogic
