#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Fields.h"

namespace GameLogic {

/// The data asset that says where, and for which kind of revive, a level eases its order colours.
struct ReviveBoxColorAdjustSettings {
    std::vector<int> targetLevelIds;
    bool enableAdReviveAdjust = true;
    bool enableDiamondReviveAdjust = true;

    void Describe(Fields& fields) {
        fields("TargetLevelIds", targetLevelIds);
        fields("EnableAdReviveAdjust", enableAdReviveAdjust)("EnableDiamondReviveAdjust", enableDiamondReviveAdjust);
    }
};

} // namespace GameLogic
