#pragma once

// What the game events of the main screen, the top bar and the store carry.

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/GenConfig/Enums.h"

#include <any>

namespace GameLogic {

/// Raises an item of the main screen above other views, or lowers it again.
struct UIHighLightArgs {
    bool IsLight = false;
    EHighLightType LightType = EHighLightType::All;
    int SortOrder = 0;
    bool IsRemove = false;
    std::any Data;
};

struct UIMainBottomPlayAnimArgs {
    EGameFuncType FuncType = EGameFuncType::Default;
};

struct UIMainFuncPlayAnimArgs {
    EGameFuncType FuncType = EGameFuncType::Default;
    bool IsHideOrShow = false; ///< True collapses the entry; false plays the unlock effect and shows it.
};

/// An amount that the top bar holds back from its display until a flight lands.
struct TopViewResDelayAddData {
    RewardType Type = RewardType::Unknown;
    int Value = 0;
};

/// Counts the held-back amount in.
struct TopViewResDelayAddAniData {
    RewardType Type = RewardType::Unknown;
    float time = 0; ///< Seconds.
};

struct UIShopSelectTabArgs {
    EStoreTab TabName = EStoreTab::Default;
    EStoreSection SectionName = EStoreSection::Default;
};

} // namespace GameLogic
