/*
 * Asks the player before goods are bought for diamonds. Opening either confirms at once, when the
 * box was ticked earlier that day, or keeps a copy of the request and fills the view with the
 * goods, their count and the total price. The three buttons meet in Answer, which takes that copy,
 * runs the chosen action and closes. The diamond item is raised after the scale animation and
 * lowered once the dialog has closed.
 */
#include "GameLogic/UI/Common/UIBuyAlert.h"

#include "GameLogic/UI/UiMgr/UiMgr.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void UIBuyAlert::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("closeBtnObj", _closeBtnObj)("confirmBtnObj", _confirmBtnObj)("cancelBtnObj", _cancelBtnObj);
    fields("msgText1", _msgText1)("msgText2", _msgText2)("goodsCountText", _goodsCountText);
    fields("iconGoods", _iconGoods)("toggleDontShowAgain", _toggleDontShowAgain);
    fields.Method("OnClickCloseBtn", this, &UIBuyAlert::OnClickCloseBtn);
    fields.Method("OnClickConfirmBtn", this, &UIBuyAlert::OnClickConfirmBtn);
    fields.Method("OnClickCancelBtn", this, &UIBuyAlert::OnClickCancelBtn);
}

void UIBuyAlert::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<BuyData>(userData);
    if (!data)
        return CloseWithSound(true);
    // A ticked box stands for a press on confirm: the action runs straight from the caller's data,
    // and neither _data nor the view is filled.
    if (DontShowAgain::IsTickedToday(data->DontShowAgainKey)) {
        if (data->ConfirmAction)
            Guarded(this, data->ConfirmAction);
        return Close(true);
    }
    _data = *data;
    DontShowAgain::Bind(*_toggleDontShowAgain, Opening(), _data.DontShowAgainKey);
    RefreshView();
}

void UIBuyAlert::RefreshView() {
    const DRGoods* goods = TableMgr::Table().TbGoods().GetOrDefault(_data.GoodsId);
    if (!goods || goods->BuyPrice < 1) {
        Log::Error("配置错误，该物品无法购买：{}", _data.GoodsId);
        return Close(true);
    }
    ShowAlertButtons(_data.AlertMode, *_closeBtnObj, *_confirmBtnObj, *_cancelBtnObj);
    const std::string amount = fmt::format("x{}", _data.BuyCount);
    _goodsCountText->SetText(amount);
    _iconGoods->SetSprite(ResourceHelper::LoadGoodsIconSprite(_data.GoodsId));
    // The first message gets the total: a price of 30 and a count of 3 give 90.
    _msgText1->SetText(LocalizationSet::FormatStringByKey("comm_buy_msg1", goods->BuyPrice * _data.BuyCount));
    _msgText2->SetText(
        LocalizationSet::FormatStringByKey("comm_buy_msg2", GetLocalize(goods->LocalName) + " " + amount));
}

void UIBuyAlert::AfterScaleAnimation(const UserData&) {
    // Noted here rather than on opening, so a dialog that closes before this step lowers nothing.
    _raisedDiamonds = true;
    UiMgr::HighlightUiItem(true, EHighLightType::Diamond, Depth() + 1);
}

// The request is emptied before the action runs, so a second press finds no action and nothing
// runs twice.
void UIBuyAlert::Answer(std::function<void()> BuyData::*action) {
    if (const auto call = std::exchange(_data, {}).*action)
        Guarded(this, call);
    CloseWithSound(true);
}

void UIBuyAlert::OnClosed() {
    BaseDialog::OnClosed();
    _data = {};
    // Lifts nest, so lowering what was never raised would take another dialog's lift away.
    if (std::exchange(_raisedDiamonds, false))
        UiMgr::RecoverHighLightUiItem(EHighLightType::Diamond);
}

REGISTER_COMPONENT(UIBuyAlert);

} // namespace GameLogic
