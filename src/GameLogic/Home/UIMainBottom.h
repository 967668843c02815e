#pragma once

#include "GameLogic/Home/UIMain.h"

#include <array>

namespace Platform {
class Animator;
class Button;
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

struct UIHighLightArgs;
class UIMainTopBar;

/// The foot of the main screen: the play button, with the next level's difficulty, and the task button, with the
/// chapter's progress. In the first chapter a finger points at the one to press.
class UIMainBottom : public UIMainChildrenBase {
public:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void Describe(Fields& fields) override;

    /// Something flies to the top bar and has not all been counted in (the level's own bar would show it at once,
    /// unflown), or flies to Play. Play and the tasks meanwhile take no tap but nod it.
    bool AwaitsFlights() const;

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
    /// Play and the tasks take no tap while it awaits flights.
    void WaitForFlights();

    Ref<UIMainTopBar> _topBar;
    Ref<Button> _playButton;
    Ref<Button> _taskButton;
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
