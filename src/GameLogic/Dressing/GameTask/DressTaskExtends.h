#pragma once

// What the rows of the dress-up tables mean.

#include "GameProto/GenConfig/TbDressFurniture.h"
#include "GameProto/GenConfig/TbDressTask.h"
#include "GameProto/GenConfig/TbDressTaskChapter.h"
#include "GameProto/GenConfig/TbDressTaskHouse.h"
#include "GameProto/GenConfig/TbDressTaskHuman.h"
#include "GameProto/GenConfig/TbHumanAcc.h"
#include "GameProto/Network/Messages.h"

#include <variant>

namespace GameLogic {

/// What a task does to the character, with the effects that play before and after; 0 is none.
struct HumanActionEffects {
    int startEffectId = 0;
    int endEffectId = 0;
};
struct HumanCleanParam : HumanActionEffects {
    EHumanAccessoryType accType{};
};
struct HumanReplaceParam : HumanActionEffects {
    int accId = 0;
};
struct HumanSelectParam : HumanActionEffects {
    std::vector<int> accIds;
};
struct HumanAnimationParam : HumanActionEffects {};
struct HumanCoverParam : HumanActionEffects {
    std::vector<int> accIds;
};
using HumanActionParam = std::variant<std::monostate, HumanCleanParam, HumanReplaceParam, HumanSelectParam,
                                      HumanAnimationParam, HumanCoverParam>;

struct GoodsCost {
    int goodId = 0;
    int needCnt = 0;
    int hasCnt = 0;

    bool IsFull() const { return hasCnt >= needCnt; }
};

namespace DRDressTaskExtends {

Reward GetTaskReward(const DRDressTask& task);
/// Of the task's goods, only the first pair counts.
std::optional<GoodsCost> IsCostGoods(const DRDressTask& task);
inline int GetCostCoin(const DRDressTask& task) {
    return task.CostCoin;
}
inline bool IsHouseTask(const DRDressTask& task) {
    return task.TaskType == EDressTaskType::House;
}
inline bool IsHumanTask(const DRDressTask& task) {
    return task.TaskType == EDressTaskType::Human;
}
inline bool HasFeedBack(const DRDressTask& task) {
    return !task.FeedBackName.empty();
}

/// Null for a task of the other kind, or one whose row is missing; the queries below then give nothing or 0.
const DRDressTaskHuman* GetHumanRow(const DRDressTask& task);
const DRDressTaskHouse* GetHouseRow(const DRDressTask& task);
std::vector<const DRHumanAcc*> GetHumanAccConfigList(const DRDressTask& task);
std::vector<const DRDressFurniture*> GetFurnitureConfigList(const DRDressTask& task);
EHumanActionType GetHumanActionType(const DRDressTask& task);
EHumanAccessoryType GetHumanAccessoryType(const DRDressTask& task);
int GetStartEffectId(const DRDressTask& task);
int GetEndEffectId(const DRDressTask& task);
EHouseActionType GetHouseActionType(const DRDressTask& task);
HumanActionParam GetHumanActionParam(const DRDressTask& task);

} // namespace DRDressTaskExtends

namespace DRDressTaskBeautyExtends {

/// Nothing for an action without parameters, or for a replacement that names no accessory.
HumanActionParam GetHumanActionParam(const DRDressTaskHuman& row);

} // namespace DRDressTaskBeautyExtends

namespace DRDressTaskChapterExtends {

Reward GetChapterReward(const DRDressTaskChapter& chapter);
inline EDressChapterType GetChapterType(const DRDressTaskChapter& chapter) {
    return chapter.ChapterType;
}
inline bool IsShowStudioModelInScene(const DRDressTaskChapter& chapter) {
    return chapter.StudioId > 0;
}
inline bool HasStartPlot(const DRDressTaskChapter& chapter) {
    return chapter.StartPlotId > 0;
}
inline bool HasEndPlot(const DRDressTaskChapter& chapter) {
    return chapter.EndPlotId > 0;
}

} // namespace DRDressTaskChapterExtends
} // namespace GameLogic
