#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace GameLogic {

/// One panel of a storyboard.
struct StoryboardData {
    SpritePtr Img;
    /// It waits on the right and goes back there; else on the left.
    bool Left = false;
    float MoveTime = 0.2f;
    /// The pause after it has slid in.
    float IntervalTime = 0.7f;

    /// Fields: Img, Left, MoveTime, IntervalTime.
    void Describe(Fields& fields);
};

/// Slides comic panels into view one after another, and out again together.
class PlotStoryboard : public Component {
public:
    static constexpr float DefaultDistance = 1500;
    static constexpr float HideSeconds = 0.5f;

    /// `action` runs once the last panel is in.
    void ShowStoryboard(const std::vector<StoryboardData>& panels, std::function<void()> action);
    /// `callback` runs once the storyboard has gone.
    void HideStoryboard(std::function<void()> callback);

    float Distance() const { return _dist; }

protected:
    void OnAwake() override;

private:
    Ref<Node> PopImg();

    std::vector<StoryboardData> _storyboardDataList;
    Sequence _seq;
    std::vector<Ref<Node>> _imgList;
    float _dist = DefaultDistance;
};

} // namespace GameLogic
