#pragma once

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "Platform/Animation/SkeletonAnimation.h"

#include <map>

namespace Platform {
class CanvasGroup;
class Image;
} // namespace Platform

namespace GameLogic {

/// Draws a house's saved look inside a form, sized to match the house in the scene. Without effects or sounds.
class HouseInUI final : public Component {
public:
    int houseId = 0; ///< the house drawn, set in the form
    Ref<Node> uiLeftPoint;
    Ref<Node> uiRightPoint;
    Ref<Image> backImage;
    // Found among the descendants when it starts.
    Ref<SkeletonAnimation> skeletonGraphic;
    Ref<CanvasGroup> canvasGroup;

    /// Nothing for 0 or the id drawn already. The furnitures are always those of `houseId`. With `skipFrame` the
    /// drawing waits for the next frame, in place of one that waits already.
    void SetHouseId(int newHouseId, bool skipFrame);
    /// The backdrop covers twice the screen each way.
    void SetBackImageFull();

    int RenderedHouseId() const { return _renderedHouseId; }
    const std::map<EFurnitureType, int>& Furnitures() const { return _furnitures; }

    /// Fields: houseId, uiLeftPoint, uiRightPoint, backImage.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;
    void OnDestroy() override { _scheduled.Stop(); }

private:
    void BuildFurnitures();
    void Draw();
    Task<> DrawNextFrame();
    void AdaptSize();

    int _renderedHouseId = 0;
    std::map<EFurnitureType, int> _furnitures;
    std::map<int, const DRDressFurniture*> _furnitureData;
    bool _isInit = false;
    Coroutine _scheduled;
};

} // namespace GameLogic
