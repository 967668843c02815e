#pragma once

#include "GameLogic/UI/UIMain/UIMain.h"

#include <array>

namespace Platform {
class Text;
}

namespace GameLogic {

struct UIHighLightArgs;

/// The foot of the main screen: the play button, with the next level's difficulty and a finger for new players.
class UIMainBottom : public UIMainChildrenBase {
public:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void Describe(Fields& fields) override;

private:
    struct Badge {
        Ref<Node> bg;
        Ref<Text> text;
    };

    void CheckPlayAnimationState();
    void CheckChapterReward();
    void UpdateLevel();
    void OnUiHighLightHandler(const UIHighLightArgs& args);
    void OnClickPlayBtn();

    Ref<Node> _buttonsRoot;
    Ref<CanvasGroup> _playCanvasGroup;
    Ref<Node> _playArrowObj;
    Ref<Node> _playRootObj;
    /// Normal, hard and super hard; easier levels have none.
    std::array<Badge, 3> _badges;
};

} // namespace GameLogic
