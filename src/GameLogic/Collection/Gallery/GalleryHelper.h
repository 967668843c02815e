#pragma once

/// The gallery's pages are numbered from 1. A page is complete once all its levels are won, and then pays once.
namespace GameLogic::GalleryHelper {

/// The first page whose reward can be claimed; 0 when there is none.
int GetGalleryClaimRewardPageIndex();
bool IsNeedShowRedPoint();
/// Where the gallery opens: at a reward, else at the first page with a level still to win, else at the last.
int GetGalleryShowPageIndex();

} // namespace GameLogic::GalleryHelper
