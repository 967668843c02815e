#pragma once

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Ui/EventSystem.h"

namespace GameLogic {

/// A scene that ends on its continue button, once, or on its time-out.
class CommonPlot : public PlotSceneBase {
public:
    /// Fields: manualContinue, and those of `PlotSceneBase`.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    Ref<Platform::Button> _manualContinue;
};

/// Hands the screen to a picture level (step 0 of event 4004) and takes it back when that is painted.
class EmptyPlot : public PlotSceneBack {
public:
    void OnOpen() override;

private:
    void PaintMiniStartEvent();
    void PaintMiniEndEvent(const std::string& animName, bool isLoop, bool toNext);
    void PaintMiniFinishEvent();

    Timer _finish;
};

/// Grows or shrinks its node to `Scale` after `Delay`, over `Duration` seconds.
class PlotCloseUp : public Component {
public:
    /// Fields: Delay, Scale, Duration.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    float _delay = 0;
    float _scale = 1;
    float _duration = 0;
};

/// A skip button whose confirmation stays for three seconds. What the confirmation does is wired in the template.
class OpeningPlotTL : public Component {
public:
    static constexpr float ConfirmSeconds = 3;
    /// The confirmation comes where the skip button was, under the finger: it takes a tap only once it has stood this
    /// long and the finger has rested since, so that a hurried double tap on the skip button never answers it.
    static constexpr float ConfirmStandSeconds = 0.4f;

    void OnClickSkip();

    /// Fields: m_SkipButton, m_SkipConfirm; offers OnClickSkip.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override { Recover(); }

private:
    void Recover();
    Task<> OfferConfirmOnceRested();
    void SetConfirmTakesTaps(bool takes);

    Ref<Node> _skipButton;
    Ref<Node> _skipConfirm;
    Timer _recover;
    Coroutine _offerConfirm;
};

/// A tap flies a light from here to a main-screen entry, once.
class FlyLightToFuncEntry : public Component, public Platform::IPointerClickHandler {
public:
    void OnPointerClick(const PointerEvent& event) override;

    /// The main-screen path of the entry; empty when it has none.
    static std::string EntryPath(EGameFuncType funcType);

    /// Fields: funcType.
    void Describe(Fields& fields) override;

private:
    EGameFuncType _funcType = EGameFuncType::Task;
    bool _isPlayingEff = false;
};

/// A tap flies a light from here to the region task entry, again after each flight.
class FlyLightToRegionTask : public Component, public Platform::IPointerClickHandler {
public:
    static constexpr const char* TargetPath = "UIMainRegionTask/Panel/LeftContent/UIRegionTask";

    void OnPointerClick(const PointerEvent& event) override;

private:
    bool _isPlayingEff = false;
};

/// Which skeleton below a scene's root takes a pose: the first active one, or the first active one that has it.
enum class PoseTaker { First, FirstWithIt };

/// Plays `name` on the skeleton below `root` that `taker` picks, looped or not, blending in over 0.3 s. The seconds
/// that it takes; 0 when that skeleton has no such animation.
float PlayPlotAnimation(const Node& root, const std::string& name, bool loop, PoseTaker taker);

} // namespace GameLogic
