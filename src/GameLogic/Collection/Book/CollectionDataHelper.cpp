/*
 * Answers which collection items have a reward waiting, from the received book joined with the
 * collection table. The red point and the series lookup share one filter, Unclaimed, and differ in
 * how they treat disabled items.
 */
#include "GameLogic/Collection/Book/CollectionDataHelper.h"

#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbCollection.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic::CollectionDataHelper {
namespace {

// Keeps the order of the book's rows, not the table's. Rows whose id the table lacks are dropped,
// and without a book the result is empty.
std::vector<const DRCollection*> Unclaimed(std::string_view tab) {
    const auto book = GameData::Instance().GetCollectionInfo();
    if (!book)
        return {};
    std::vector<const DRCollection*> items;
    for (const CollectionRow& row : book->rows()) {
        const DRCollection* item = TableMgr::Table().TbCollection().GetOrDefault(row.id());
        if (row.status() == StatusHave && item && (tab.empty() || item->BookType == tab))
            items.push_back(item);
    }
    return items;
}

} // namespace

CollectionsStatus GetCollectionStatus(int id) {
    const auto row = GameData::Instance().GetCollectionItem(id);
    return row ? row->status() : StatusNoHave;
}

bool IsNeedShowRedPoint(std::string_view tab) {
    // all_of is true for an empty list, so no items and only disabled items both give no red
    // point.
    return GameFuncMgr::IsCanEnterFunction(EGameFuncType::Collection) &&
           !std::ranges::all_of(Unclaimed(tab), &DRCollection::IsDisable);
}

std::string GetShowRedPointSeries(std::string_view tab) {
    const auto items = Unclaimed(tab);
    return items.empty() ? "" : items.front()->Series;
}

} // namespace GameLogic::CollectionDataHelper
