#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

/// A dialogue's frame: a ground and three edges that fade in where they were laid out and slide out to their ends.
class DialogueBg : public Component {
public:
    /// Back at their places, all four fade in; done after `fadeInTime`.
    Task<> FadeIn();
    /// The ground fades out and the edges move to their ends; done after `fadeOutTime`.
    Task<> FadeOut();

    /// Fields: imgBg, imgTop, imgLeft, imgRight, topEnd, leftEnd, rightEnd, fadeInTime, fadeOutTime.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    Ref<Platform::Image> _imgBg, _imgTop, _imgLeft, _imgRight;
    Ref<Node> _topEnd, _leftEnd, _rightEnd;
    float _fadeInTime = 1;
    float _fadeOutTime = 1;
    Vec2 _topStart{0}, _leftStart{0}, _rightStart{0};
};

/// One speaker's line of a dialogue: a portrait that moves between two points, a name and a text box.
class DialogueItem : public Component {
public:
    void SetNameId(std::string_view key);
    void SetPortraitSprite(SpritePtr sprite);
    /// The portrait goes to the start point and the text box hides.
    void SetPortraitStartPoint();
    void SetPortraitEndPoint();

    Vec2 BgStartSizeDelta{0};
    Vec2 BgEndSizeDelta{0};

    /// Fields: portrait, textBox, bg, imgNext, txtName, txtDialogue, startPoint, endPoint.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    Ref<Platform::Image> _portrait;
    Ref<Node> _textBox;
    Ref<Platform::Image> _bg;
    Ref<Node> _imgNext;
    Ref<Platform::Text> _txtName, _txtDialogue;
    Ref<Node> _startPoint, _endPoint;
};

} // namespace GameLogic
