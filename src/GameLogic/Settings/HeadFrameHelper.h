#pragma once

#include "GameBase/Namespaces.h"

#include <string>
#include <vector>

namespace GameLogic {

/// A head or a frame that the player may pick.
struct HeadItemData {
    /// Values of `from`.
    static constexpr int Free = 0;
    static constexpr int ForDiamonds = 1;
    static constexpr int FromEvent = 2;
    static constexpr int FromNamedSource = 4;

    int Id = 0;
    bool isLock = false;
    std::string AssetName;
    int Cost = 0;
    bool isSelect = false;
    bool isShiny = false;
    int from = Free;
    /// The text key, as a number, that tells where a `FromNamedSource` item is got.
    int localizationId = 0;
};
using FrameItemData = HeadItemData;

namespace HeadFrameHelper {

// In table order.
std::vector<HeadItemData>& HeadList();
std::vector<FrameItemData>& FrameList();

/// Fills both lists anew from the table and the player's state, with what the player wears selected.
void RefreshItemList();

/// The same, and asks for a random free head, or the plain frame, when the player wears none that is listed.
void InitItemList();

} // namespace HeadFrameHelper
} // namespace GameLogic
