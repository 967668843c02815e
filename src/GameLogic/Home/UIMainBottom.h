#pragma once

#include "GameLogic/Home/UIMain.h"

#include <array>

namespace Platform {
class Animator;
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

struct UIHighLightArgs;

/// The foot of the main screen: the play button, with the next level's difficulty, and the task button, with the
/// chapter's progress. In the first chapter a finger points at the one to press.
class UIMainBottom : public UIMainChildrenBase {
public:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void Describe(Fields& fields) override;

private:
    struct Badge {
        Ref<Node> bg;
        Ref<Text> text;
    };

    void CheckTaskAnimationState();
    void CheckTaskSkeletonState();
    void CheckPlayAnimationState();
    void CheckChapterReward();
    void UpdateLevel();
    void OnUiHighLightHandler(const UIHighLightArgs& args);
    void OnClickPlayBtn();
    void OnClickTaskBtn();
    void OnUIMainVisibleEventHandler(bool bIsVisible);

    Ref<Node> _buttonsRoot;
    Ref<CanvasGroup> _playCanvasGroup;
    Ref<Node> _playArrowObj;
    Ref<Node> _playRootObj;
    Ref<Animator> _taskAnimation;
    Ref<Node> _taskRootObj;
    Ref<CanvasGroup> _taskCanvasGroup;
    Ref<Node> _taskArrowObj;
    Ref<Node> _taskRedPointObj;
    Ref<Node> _taskLightObj;
    Ref<Image> _taskFillImg;
    Ref<Text> _taskPercentText;
    Ref<SkeletonAnimation> _taskSkeletonAnimation;
    /// Normal, hard and super hard; easier levels have none.
    std::array<Badge, 3> _badges;
};

} // namespace GameLogic
