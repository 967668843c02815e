/*
 * Gives the function manager the checks behind the red points of the collection and the gallery.
 */
#include "GameLogic/Collection/CollectionRules.h"

#include "GameLogic/Collection/Book/CollectionDataHelper.h"
#include "GameLogic/Collection/Gallery/GalleryHelper.h"
#include "GameLogic/Manager/GameFuncMgr.h"

namespace GameLogic::CollectionRules {

void Register() {
    // The function can also take a tab name, so a lambda wraps the call without one.
    GameFuncMgr::SetRules(EGameFuncType::Collection,
                          {.redPoint = [] { return CollectionDataHelper::IsNeedShowRedPoint(); }});
    GameFuncMgr::SetRules(EGameFuncType::Gallery, {.redPoint = GalleryHelper::IsNeedShowRedPoint});
}

} // namespace GameLogic::CollectionRules
