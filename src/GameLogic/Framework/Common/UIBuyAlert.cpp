/*
 * Shows what a purchase costs and what it brings, on top of the shared alert buttons and check
 * box. `RefreshView` fills the texts from the goods table, and the diamond counter is raised after
 * the scale animation and lowered again in `OnClosed`.
 */
#include "GameLogic/Framework/Common/UIBuyAlert.h"

#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void UIBuyAlert::Describe(Fields& fields) {
    AlertDialog::Describe(fields);
    fields("msgText1", _msgText1)("msgText2", _msgText2)("goodsCountText", _goodsCountText)("iconGoods", _iconGoods);
}

void UIBuyAlert::RefreshView() {
    const BuyData& data = *Data();
    const DRGoods* goods = TableMgr::Table().TbGoods().GetOrDefault(data.GoodsId);
    // Goods that are not in the table or cost less than 1 cannot be sold, so the alert closes
    // before any price is shown.
    if (!goods || goods->BuyPrice < 1) {
        Log::Error("配置错误，该物品无法购买：{}", data.GoodsId);
        return Close(true);
    }
    ShowButtons();
    const std::string amount = fmt::format("x{}", data.BuyCount);
    _goodsCountText->SetText(amount);
    _iconGoods->SetSprite(ResourceHelper::LoadGoodsIconSprite(data.GoodsId));
    // At a price of 20 and a count of 3, this message gets 60, while the count label and the
    // second message show "x3".
    _msgText1->SetText(LocalizationSet::FormatStringByKey("comm_buy_msg1", goods->BuyPrice * data.BuyCount));
    _msgText2->SetText(
        LocalizationSet::FormatStringByKey("comm_buy_msg2", GetLocalize(goods->LocalName) + " " + amount));
}

void UIBuyAlert::AfterScaleAnimation(const UserData&) {
    *_raisedDiamonds = true;
    // One above this dialog's own depth, so that the counter is drawn over it.
    UiMgr::HighlightUiItem(true, EHighLightType::Diamond, Depth() + 1);
}

void UIBuyAlert::OnClosed() {
    AlertDialog::OnClosed();
    // Lifts nest, so lowering what was never raised would take another dialog's lift away.
    if (*_raisedDiamonds)
        UiMgr::RecoverHighLightUiItem(EHighLightType::Diamond);
}

REGISTER_COMPONENT(UIBuyAlert);

} // namespace GameLogic
