#pragma once

// What the dressing and reveal screens of the character and the house are opened with.

#include <functional>

namespace GameLogic {

/// One of three modes: a task (`TaskId`), free dressing, or a finished chapter looked at again (`StoryChapterId`).
struct DressFormData {
    int TaskId = 0;
    /// A task gives it the chosen accessory or piece (0 for none); the story mode gives it its chapter on close.
    std::function<void(int)> OnFinishAction;
    int StoryChapterId = 0;
    bool bIsTaskMode = false;
    bool bIsEditMode = false;
    bool bIsStoryMode = false;

    bool IsTaskMode() const { return bIsTaskMode; }
    bool IsEditMode() const { return bIsEditMode; }
    bool IsStoryMode() const { return bIsStoryMode; }

protected:
    static DressFormData Task(int taskId, std::function<void(int)> callback) {
        return {taskId, std::move(callback), 0, true, false, false};
    }
    static DressFormData Edit(std::function<void(int)> callback) {
        return {0, std::move(callback), 0, false, true, false};
    }
    static DressFormData Story(int chapterId, std::function<void(int)> callback) {
        return {0, std::move(callback), chapterId, false, false, true};
    }
};

struct UIHumanDressData : DressFormData {
    int HumanTaskId() const { return TaskId; }

    static UIHumanDressData HumanTaskMode(int taskId, std::function<void(int)> callback) {
        return {Task(taskId, std::move(callback))};
    }
    static UIHumanDressData HumanEditMode(std::function<void(int)> callback) { return {Edit(std::move(callback))}; }
    static UIHumanDressData HumanStoryMode(int chapterId, std::function<void(int)> callback) {
        return {Story(chapterId, std::move(callback))};
    }
};

struct UIHouseDressData : DressFormData {
    int HouseTaskId() const { return TaskId; }

    static UIHouseDressData HouseTaskMode(int taskId, std::function<void(int)> callback) {
        return {Task(taskId, std::move(callback))};
    }
    static UIHouseDressData HouseEditMode(std::function<void(int)> callback) { return {Edit(std::move(callback))}; }
    static UIHouseDressData HouseStoryMode(int chapterId, std::function<void(int)> callback) {
        return {Story(chapterId, std::move(callback))};
    }
};

struct UIHumanRevealData {
    std::function<void()> OnFinishedAction;

    static UIHumanRevealData GetData(std::function<void()> onFinish) { return {std::move(onFinish)}; }
};

/// The screen runs only `OnFinishedAction`.
struct UIHouseRevealData {
    std::function<void()> OnMiddleAction;
    std::function<void()> OnFinishedAction;

    static UIHouseRevealData GetData(std::function<void()> onFinish, std::function<void()> onMiddle = {}) {
        return {std::move(onMiddle), std::move(onFinish)};
    }
};

} // namespace GameLogic
