#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Animator;
}

namespace GameLogic {

/// Covers a change of scene with a tip that suits the player's level. `SceneTransition` finds it by its tag.
class UITipTransition : public Component {
public:
    static constexpr std::string_view Tag = "UITipTransition";

    /// Covers the change from the scene `from` to `to`, which it keeps for whoever asks.
    void DoOpen(ESceneType from, ESceneType to);
    /// Plays the way out, and hides after `dur` seconds.
    void DoClose(float dur);
    /// Sends `Events::SceneTransitionEnd`.
    void Hide();

    /// How long the tip asks to be left on screen.
    float GetContentPlayDuration() const;
    /// The template of one of the tips that cover the player's level, or of the default one.
    static std::string FetchItem();

    /// The scenes of the latest opening.
    ESceneType FromScene() const { return _fromScene; }
    ESceneType ToScene() const { return _toScene; }

    /// Fields: Content, Back, Loading.
    void Describe(Fields& fields) override;

private:
    void Play(std::string_view state, float speed);

    Ref<Node> _content;
    Ref<Node> _back;
    Ref<Node> _loading;
    ESceneType _fromScene = ESceneType::UnKnown;
    ESceneType _toScene = ESceneType::UnKnown;
    Timer _hide;
};

/// On a tip that is to be waited for: as long as the default clip of `animationClip`.
class PlayableContentTip : public Component {
public:
    float GetClipLength() const;

    void Describe(Fields& fields) override;

private:
    Ref<Animator> _animationClip;
};

} // namespace GameLogic
