#include "GameBase/Namespaces.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Component.h"

namespace GameLogic {

/// Stacks the picture, the rows and the boards between the HUD and the tools. What a tall screen has to spare goes
/// first into a larger picture, then into the gaps; the boards are bound by the screen's width anyway.
class PlayAreaLayout : public Component {
public:
    void Describe(Fields& fields) override {
        fields("picture", _picture)("rows", _rows)("boards", _boards);
        fields("top", _top)("bottom", _bottom)("maxPictureScale", _maxPictureScale);
    }

protected:
    void OnEnable() override { Arrange(); }
    void OnRectChanged() override { Arrange(); }

private:
    void Arrange() {
        const float height = GetNode().Size().y, pictureHeight = _picture->Size().y;
        const float spare = std::max(height - Screen::DesignSize.y, 0.0f);
        const float scale = std::min(1 + spare / 3 / pictureHeight, _maxPictureScale);
        const float gap = (spare - (scale - 1) * pictureHeight) / 8;

        float used = _top + gap;
        _picture->SetLocalScale(scale);
        _picture->SetAnchoredPosition({0, -used});
        used += pictureHeight * scale + gap;
        _rows->SetAnchoredPosition({0, -used});
        used += _rows->Size().y;
        _boards->SetAnchoredPosition({0, -used});
        _boards->SetSize({_boards->Size().x, std::max(height - used - _bottom, 0.0f)});
    }

    // Each hangs by its top from the top of the screen.
    Ref<Node> _picture;
    Ref<Node> _rows;
    Ref<Node> _boards;

    float _top = 0;
    float _bottom = 0;
    float _maxPictureScale = 1;
};

REGISTER_COMPONENT(PlayAreaLayout);

} // namespace GameLogic
