/*
 * Fills the parts that several offer views have in common, tolerating cells and texts that a
 * template leaves out. ShowGift looks up the offer of a section, stores it in the caller's slot
 * and then fills the rewards and the name from it.
 */
#include "GameLogic/Store/Bundle/BundleParts.h"

#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/Bundle/UIGiftRewardHorizontal.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"

namespace GameLogic::BundleParts {

void ShowCell(const Ref<UIRewardBase>& cell, bool shown) {
    if (cell)
        cell->GetNode().SetActive(shown);
}

void FillCell(const Ref<UIRewardBase>& cell, const RewardItem& item, std::string count) {
    if (!cell)
        return;
    cell->SetDataProvider(item);
    cell->SetCountStr(std::move(count));
    cell->GetNode().SetActive(true);
}

const DRStoreItem* RowOf(const StoreItemInfo& offer) {
    return TableMgr::Table().TbStoreItem().GetOrDefault(offer.itemid());
}

StoreDataHelper::Offer ShowGift(EStoreSection section, StoreOfferView::OfferSlot& slot,
                                const Ref<UIGiftRewardHorizontal>& rewards, const Ref<Text>& name) {
    const StoreDataHelper::Offer offer = StoreDataHelper::GetGiftItemInfoBySection(section);
    // The slot is replaced before the null test, so it does not hold on to the previous offer
    // while the view still shows that offer's rewards and name.
    slot = StoreOfferView::OfferSlot(offer);
    if (!offer)
        return nullptr;
    if (rewards)
        rewards->RefreshView(&offer->reward(), true);
    if (const DRStoreItem* row = RowOf(*offer))
        StoreViewParts::SetKey(name, row->LocalName);
    return offer;
}

} // namespace GameLogic::BundleParts
