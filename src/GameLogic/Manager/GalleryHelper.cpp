/*
 * Works out which gallery page to offer, from the level table, the player's levelmax and the claim
 * states in the gallery data. Pages() rebuilds the list on each call, so nothing is kept between
 * calls.
 */
#include "GameLogic/Manager/GalleryHelper.h"

#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic::GalleryHelper {
namespace {

struct Page {
    int index = 0;
    bool isComplete = true;
};

/// In the order of their first levels in the table.
std::vector<Page> Pages() {
    const auto progress = GameData::Instance().GetScrewInfo();
    std::vector<Page> pages;
    for (const DRScrewLevel& level : TableMgr::Table().TbScrewLevel().DataList()) {
        if (level.PageIndex < 1)
            continue;
        auto page = std::ranges::find(pages, level.PageIndex, &Page::index);
        // Insertion may move the vector's storage, so the iterator is taken afresh from its
        // result.
        if (page == pages.end())
            page = pages.insert(page, {level.PageIndex});
        // With levelmax 20, a page of levels 15 to 20 stays complete, while one that also holds 21
        // does not. Without progress no page is complete.
        if (!progress || level.ID > progress->levelmax())
            page->isComplete = false;
    }
    return pages;
}

// A page with no row yet counts as unclaimed.
bool IsUnclaimed(int pageIndex) {
    const auto gallery = GameData::Instance().GetGalleryUpdateInfo();
    if (!gallery)
        return true;
    const auto row = std::ranges::find(gallery->rows(), pageIndex, &GalleryRow::pageindex);
    return row == gallery->rows().end() || row->status() == RewardState_NotClaim;
}

} // namespace

int GetGalleryClaimRewardPageIndex() {
    for (const Page& page : Pages()) {
        if (page.isComplete && IsUnclaimed(page.index))
            return page.index;
    }
    return 0;
}

bool IsNeedShowRedPoint() {
    return GetGalleryClaimRewardPageIndex() > 0;
}

int GetGalleryShowPageIndex() {
    if (const int claimable = GetGalleryClaimRewardPageIndex(); claimable > 0)
        return claimable;
    // Reached with nothing to claim: the first incomplete page wins, else the highest index, or 1
    // for an empty table.
    int last = 1;
    for (const Page& page : Pages()) {
        if (!page.isComplete)
            return page.index;
        last = std::max(last, page.index);
    }
    return last;
}

} // namespace GameLogic::GalleryHelper
