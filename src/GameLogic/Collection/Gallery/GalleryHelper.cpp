#include "GameLogic/Collection/Gallery/GalleryHelper.h"

#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic::GalleryHelper {
namespace {

struct Page {
    int index = 0;
    /// Every level of the page has been won; before the progress is known, every level counts as won.
    bool isComplete = true;
};

/// In the order of their first levels in the table. Levels of no page (an index below 1) make pages of their own only
/// where `withUnpaged` asks for them.
std::vector<Page> Pages(bool withUnpaged = false) {
    const auto progress = GameData::Instance().GetScrewInfo();
    std::vector<Page> pages;
    for (const DRScrewLevel& level : TableMgr::Table().TbScrewLevel().DataList()) {
        if (level.PageIndex < 1 && !withUnpaged)
            continue;
        auto page = std::ranges::find(pages, level.PageIndex, &Page::index);
        if (page == pages.end())
            page = pages.insert(page, {level.PageIndex});
        if (progress && level.ID > progress->levelmax())
            page->isComplete = false;
    }
    return pages;
}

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
    const auto progress = GameData::Instance().GetScrewInfo();
    const std::vector<Page> pages = Pages(true);
    if (progress) {
        const auto inProgress =
            std::ranges::find_if(pages, [](const Page& page) { return page.index >= 1 && !page.isComplete; });
        if (inProgress != pages.end())
            return inProgress->index;
        if (progress->levelmax() <= 0)
            return 1;
    }
    return pages.empty() ? 1 : std::ranges::max(pages, {}, &Page::index).index;
}

} // namespace GameLogic::GalleryHelper
