// Redeem codes. The game server answers a code with a reward, or with a product whose contents the local server grants.

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/Network/Http/HttpConstant.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/InputField.h"

namespace GameLogic {
namespace {

PerRun<CodeGrants> grants;

const CodeGrants& Grants() {
    Wiring::EnsureWired();
    return *grants;
}

constexpr float CoverSeconds = 60;
constexpr float CoverButtonSeconds = 30;

// The exchange does not belong to the dialog: a code that the server has spent is paid out even when the player has
// stopped waiting for it.

void ShowRedeemed(const Reward& reward) {
    if (!CounterExtension::IsEmpty(reward)) {
        UiMgr::OpenUISimpleReward(reward);
        UiMgr::ToastKey("setting_code_content4");
    }
    if (const Ref<UGuiForm> dialog = UIExtension::GetUIForm(EUIFormType::UICDKey))
        dialog->Close();
}

/// False when the reply grants nothing.
bool Grant(const S2C_HTTP_ShopCodeExchange& reply) {
    if (reply.errcode() != ErrCodes::Ok)
        return false;
    if (reply.type() == CodeExchangeTypeSku && TableMgr::Table().TbStoreSku().GetOrDefault(reply.sku())) {
        Grants().product(reply.sku(), reply.statcid());
        return true;
    }
    if (reply.type() != CodeExchangeTypeReward || CounterExtension::IsEmpty(reply.rewrard()) ||
        !Grants().reward(reply.rewrard(), UsageCommon, "CodeExchange"))
        return false;

    C2S_HTTP_ShopCodeReport report;
    report.set_statcid(reply.statcid());
    HttpRestful::PostProtobuf<S2C_HTTP_ShopCodeReport>(HttpConstant::URL_SHOP_CODE_REPORT, report);
    ShowRedeemed(reply.rewrard());
    return true;
}

/// `reply` is null after a failure.
void FinishExchange(const std::string& code, const S2C_HTTP_ShopCodeExchange* reply) {
    UiMgr::CloseLoading();
    const bool granted = reply && Grant(*reply);
    VemtRecord::Record_redeem_reward(code, granted ? "success" : "failed");
    if (!granted)
        UiMgr::ToastKey("setting_code_content5");
}

void CodeExchange(const std::string& code) {
    if (NetworkManager::IsNetNotReachable())
        return UiMgr::ToastKey("net/err_connect");

    UiMgr::ShowLoading(CoverSeconds, CoverButtonSeconds);
    C2S_HTTP_ShopCodeExchange request;
    request.set_shopcode(code);
    HttpRestful::PostProtobuf<S2C_HTTP_ShopCodeExchange>(
        HttpConstant::URL_SHOP_CODE_EXCHANGE, request,
        [code](const S2C_HTTP_ShopCodeExchange* reply) { FinishExchange(code, reply); },
        [code](int, const std::string&) { FinishExchange(code, nullptr); });
}

} // namespace

void SetCodeGrants(CodeGrants given) {
    *grants = std::move(given);
}

class UICDKey : public BaseDialog {
public:
    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        fields("inputField", _inputField)("entry", _entry)("noServer", _noServer);
        fields.Method("OnClickConfirmBtn", this, &UICDKey::OnClickConfirmBtn);
    }

private:
    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        _inputField->SetText("");
        _entry->SetActive(NetConstant::HasServer());
        _noServer->SetActive(!NetConstant::HasServer());
        NetworkManager::AddEvent(CMD_InAppPurchaseResult, Opening(), [](const S2C_InAppPurchaseResult& reply) {
            if (reply.errcode() == ErrCodes::Ok)
                ShowRedeemed(reply.reward());
        });
    }

    void OnClickConfirmBtn() {
        if (UIExtension::IsExist(EUIFormType::UILoading))
            return; // The cover is on its way, but does not take taps yet.
        SoundHelper::PlayIconClick();
        if (_inputField->GetText().empty())
            UiMgr::ToastKey("setting_code_content3");
        else
            CodeExchange(_inputField->GetText());
    }

    Ref<InputField> _inputField;
    Ref<Node> _entry;
    /// Shown in place of the entry, as nobody could check a code.
    Ref<Node> _noServer;
};

REGISTER_COMPONENT(UICDKey);

} // namespace GameLogic
