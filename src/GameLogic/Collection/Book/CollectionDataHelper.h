#pragma once

#include "GameProto/Network/Messages.h"

/// The collection book as the client last received it. An empty tab stands for any.
namespace GameLogic::CollectionDataHelper {

CollectionsStatus GetCollectionStatus(int id);
/// The book can be entered, and an item of the tab has a reward waiting.
bool IsNeedShowRedPoint(std::string_view tab = {});
/// The series of the tab's first item with a reward waiting, even a disabled one; empty when there is none.
std::string GetShowRedPointSeries(std::string_view tab = {});

} // namespace GameLogic::CollectionDataHelper
