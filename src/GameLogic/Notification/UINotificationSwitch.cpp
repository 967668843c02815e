// The dialog in which the player switches kinds of reminder off. It opens without data.

#include "GameBase/NodeExtension.h"
#include "GameLogic/Framework/Common/OnOffSwitch.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Notification/NotificationManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbNotificationConfig.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

// One row of the dialog, for one entry of the table. The choice lives in the toggle alone until
// the dialog reads it back through ConfigId and IsOpen.
class UINotificationToggle : public Component {
public:
    int ConfigId() const { return _configId; }
    bool IsOpen() const { return _toggle->IsOn(); }

    void SetData(const DRNotificationConfig& config, bool isOn) {
        _configId = config.Id;
        // InitTurn runs first, since its result is what the toggle is set to. Setting it without
        // notifying keeps OnValueChanged, and with it the click sound, out of filling the dialog.
        _toggle->SetIsOnWithoutNotify(_look->InitTurn(isOn));
        _txt->SetKey(config.LocalName);
    }

    void Describe(Fields& fields) override {
        fields("toggle", _toggle)("look", _look)("txt", _txt);
        fields.Method("OnValueChanged", this, &UINotificationToggle::OnValueChanged);
    }

private:
    void OnValueChanged(bool isOn) {
        SoundHelper::PlayIconClick();
        _look->SetText(isOn);
    }

    Ref<Toggle> _toggle;
    Ref<ONOFF> _look;
    Ref<Text> _txt;
    int _configId = 0;
};

// Builds its rows from the table on opening and stores the choices only on confirm, so closing it
// in another way leaves the saved switches as they were.
class UINotificationSwitch : public BaseDialog {
public:
    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        fields("rowTemplate", _rowTemplate)("toggleGroup", _toggleGroup);
        fields.Method("OnConfirmBtnClick", this, &UINotificationSwitch::OnConfirmBtnClick);
    }

private:
    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        RefreshViews();
    }

    void RefreshViews() {
        // The references are dropped before the nodes they point to are removed.
        _toggles.clear();
        NodeExtension::RemoveChildrenImmediate(_toggleGroup);
        const std::set<int> off = NotificationManager::GetNotificationIgnoreSwitchId();
        for (const DRNotificationConfig& config : TableMgr::Table().TbNotificationConfig().DataList()) {
            _toggles.push_back(_rowTemplate.Instantiate(_toggleGroup)->GetComponent<UINotificationToggle>());
            // The stored set names what is off, so an entry new to the table starts switched on.
            _toggles.back()->SetData(config, !off.contains(config.Id));
        }
    }

    void OnConfirmBtnClick() {
        // Built afresh from the rows and saved in place of the old set, so ids that have left the
        // table drop out.
        std::set<int> off;
        for (const Ref<UINotificationToggle>& toggle : _toggles) {
            if (!toggle->IsOpen())
                off.insert(toggle->ConfigId());
        }
        NotificationManager::Instance().SaveNotificationIgnoreSwitch(off);
        CloseWithSound();
    }

    TemplateRef _rowTemplate;
    Ref<Node> _toggleGroup;
    std::vector<Ref<UINotificationToggle>> _toggles;
};

REGISTER_COMPONENT(UINotificationToggle);
REGISTER_COMPONENT(UINotificationSwitch);

} // namespace GameLogic
