#pragma once

#include "GameLogic/Dressing/House/HouseRender.h"

namespace Platform {
class Camera;
class Canvas;
class RawImage;
} // namespace Platform

namespace GameLogic {

/// Pans a house that is wider than the screen with a horizontal drag, bounded by the house's edge points. Purely
/// positional: the house stops where the finger stops.
class HouseController final : public Component {
public:
    Ref<HouseRender> HouseRender;
    Ref<Camera> HouseCamera;
    /// Screen pixels that the edge points must stay beyond the screen's edges.
    float EdgeThreshold = 20;

    void SetHouse(Ref<GameLogic::HouseRender> render) { HouseRender = std::move(render); }
    void SetCamera(Ref<Camera> camera) { HouseCamera = std::move(camera); }
    bool EnableDrag() const { return _enableDrag; }
    void SetEnableDrag(bool enableDrag) { _enableDrag = enableDrag; }
    bool IsDragging() const { return _isDragging; }

    /// Ends a drag.
    void EndHandler(Vec2 screenPoint);

    /// Fields: enableDrag, edgeThreshold.
    void Describe(Fields& fields) override;

private:
    void Update() override;
    void BeginHandler(Vec2 screenPoint);
    void MoveHandler(Vec2 screenPoint);
    Vec2 ToWorld(Vec2 screenPoint) const;

    bool _enableDrag = true;
    Vec2 _mouseDownWorldPos{0, 0};
    Vec2 _lastWorldPos{0, 0};
    bool _isDragging = false;
};

/// The single owner of what the home scene shows behind the main screen: the chapter's house, or for a chapter
/// without one its flat background picture. The house hangs under this node.
class HouseRenderMgr final : public Component {
public:
    /// Null outside the home scene.
    static Ref<HouseRenderMgr> Instance();

    /// The house shown now, if any.
    Ref<GameLogic::HouseRender> HouseRender;
    Ref<HouseController> Controller;
    Ref<Canvas> bgCanvas;
    Ref<RawImage> bgRawImage;

    /// The current chapter's house; an id below 2 counts as chapter 1.
    void RefreshHouseRender();
    /// Keeps a house that is shown already as it is, furnitures, place and scale.
    void ShowRenderHouse(int chapterId);
    void ReleaseHouseRender();
    /// Back to the house's own place, then shows or hides everything under this node.
    void SetRenderVisible(bool isVisible);
    void ResetRenderPosition();
    void UpdateRenderPosition(Vec2 pos);
    /// A house narrower than the screen grows until its edge points span the screen's width.
    void ResizeHouseRender();
    void SetHouseImage(const std::string& path);
    void ReleaseHouseImage();
    void OptimizeRender();

    const std::string& ImagePath() const { return _imagePath; }

    /// Fields: Controller, bgCanvas, bgRawImage.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void FollowRolePoint();

    std::string _imagePath;
};

} // namespace GameLogic
