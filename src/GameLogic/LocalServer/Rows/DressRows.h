#pragma once

// Dress-up: the chapters' progress, and what the houses and the characters have on.

#include "GameLogic/LocalServer/Storage/RowCodec.h"
#include "GameProto/Network/Messages.h"

namespace LocalStorage {

struct LocalDressTaskTable : BaseRow {
    static constexpr std::string_view TableName = "LocalDressTaskTable";

    int curChapterId = 0;
    int curTaskGroupId = 0;
    std::vector<int> curTaskList; ///< The tasks of the current group that are still to do.
    std::vector<int> finishTaskList;
    std::vector<int> finishChapterList;
    EDressTaskChapterState curChapterState = ChapterState_None;
    EBeautySceneModelState beautyModelState = SceneModelState_Hide;

    DressTaskInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("CurChapterId", row.curChapterId);
        field("CurTaskGroupId", row.curTaskGroupId);
        field("CurTaskList", row.curTaskList);
        field("FinishTaskList", row.finishTaskList);
        field("FinishChapterList", row.finishChapterList);
        field("CurChapterState", row.curChapterState);
        field("BeautyModelState", row.beautyModelState);
    }
};

struct LocalHouseInfo : BaseRow {
    static constexpr std::string_view TableName = "LocalHouseInfo";

    int currentHouseId = 0;
    std::vector<int> buyAccessoryList;

    /// Without the houses' items.
    HouseInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("CurrentHouseId", row.currentHouseId);
        field("BuyAccessoryList", row.buyAccessoryList);
    }
};

/// Keyed by house id. Operations that return false have changed nothing.
struct LocalHouseItem : BaseRow {
    static constexpr std::string_view TableName = "LocalHouseItem";

    std::vector<int> accessories;

    int HouseId() const { return IntId(); }
    /// Places a piece of this house's furniture, in place of the one of its type.
    bool AddAcc(int furnitureId);
    bool RemoveAcc(int furnitureId);
    HouseItem ToProto() const;

    static void Describe(auto& row, auto field) { field("Accessories", row.accessories); }
};

struct LocalHumanInfo : BaseRow {
    static constexpr std::string_view TableName = "LocalHumanInfo";

    int currentHumanId = 0;
    EBeautySceneModelState currentModelState = SceneModelState_Hide;
    std::string spIdleAnimName; ///< Empty for the usual idle animation.
    std::vector<int> buyAccessoryList;

    /// Without the characters' items.
    HumanInfo ToProto() const;

    static void Describe(auto& row, auto field) {
        field("CurrentHumanId", row.currentHumanId);
        field("CurrentModelState", row.currentModelState);
        field("SpIdleAnimName", row.spIdleAnimName);
        field("BuyAccessoryList", row.buyAccessoryList);
    }
};

/// Keyed by character model id. Operations that return false have changed nothing.
struct LocalHumanItem : BaseRow {
    static constexpr std::string_view TableName = "LocalHumanItem";

    std::vector<int> accessories;

    int HumanId() const { return IntId(); }
    /// Puts on one of this model's accessories, in place of the one of its type.
    bool AddAcc(int accessoryId);
    bool RemoveAcc(int accessoryId);
    /// Replaces the whole outfit, if all of the new one belongs to this model.
    bool CoverAcc(const std::vector<int>& outfit);
    HumanItem ToProto() const;

    static void Describe(auto& row, auto field) { field("Accessories", row.accessories); }
};

} // namespace LocalStorage
