#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Text;
}

namespace GameLogic {

/// Greys out every image at or under its node, and the text on the node itself. A label further down needs a `UIGray`
/// of its own.
class UIGray : public Component {
public:
    bool IsGray() const { return _isGray; }
    void SetGray(bool gray);

    /// Fields: isGray.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override;

    bool _isGray = false;
};

/// Dims what a `UIGray` would grey out.
class UIImageAdjust : public Component {
public:
    bool IsAdjust() const { return _isAdjust; }
    void SetAdjust(bool adjust);

    /// Fields: isAdjust.
    void Describe(Fields& fields) override;

private:
    void OnAwake() override;

    bool _isAdjust = false;
};

/// Switches every `UIGray` at or under its node, and greys the outlines of the texts there.
class UIGrayGroup : public Component {
public:
    /// Collects the members and notes the outlines' colours, to which they later return. Only the first call counts.
    void Init();

    bool IsGray() const { return _isGray; }
    void SetGray(bool gray);

private:
    struct Outline {
        Ref<Text> text;
        Color color;
    };

    void OnAwake() override { Init(); }

    bool _isGray = false;
    bool _isInit = false;
    std::vector<Ref<UIGray>> _grays;
    std::vector<Outline> _outlines;
};

} // namespace GameLogic
