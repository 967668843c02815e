#pragma once

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "Platform/Animation/Sequence.h"

namespace Platform {
class Text;
} // namespace Platform

namespace GameLogic {

class BlackPlot;

/// A scene played by its sequence: it ends when the sequence stops, or, with `onlyManualContinue`, on its continue
/// button alone.
class CommonTLPlot : public PlotSceneBase {
public:
    /// Fields: manualContinue, onlyManualContinue, and those of `PlotSceneBase`; offers FinishPlotScene, for a
    /// second button that ends the scene, such as a skip's confirmation.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;
    void OnDirectorStoped(Platform::SequenceDirector& director) override;

private:
    void FinishPlotScene();

    Ref<Platform::Button> _manualContinue;
    bool _onlyManualContinue = false;
    bool _isPlotFinished = false;
};

/// One word or letter shown by its sequence; the continue button appears when the sequence has stopped.
class SingleWordPlot : public PlotSceneBase {
public:
    void ContinueHandler() { OnPlotSceneFinished(); }

    /// Fields: LocalizationId, Word, Background, Letter, BtnContinue, and those of `PlotSceneBase`; offers
    /// ContinueHandler.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;
    void OnDirectorStoped(Platform::SequenceDirector& director) override;
    void OnTimeout() override;

private:
    void ShowContinue();

    // Driven by the scene's own clips.
    std::string _localizationId;
    Ref<Platform::Text> _word;
    Ref<Platform::RawImage> _background;
    Ref<Platform::RawImage> _letter;
    Ref<Platform::Button> _btnContinue;
};

/// A numbered moment of a scene, recorded as "plots_detail" when its sequence passes it.
class RecordPlotSignal : public Platform::SequenceMarker {
public:
    /// Fire once, also while a sequence is edited.
    static constexpr int NotificationFlags = 5;

    int sn = 0;
    std::string id;

    /// Fields: sn, id.
    void Describe(Fields& fields) override;
};

/// Records the `RecordPlotSignal` markers of the scene now playing.
class RecordPlotReceiver : public Component, public Platform::ISequenceReceiver {
public:
    /// "plot_{scene row}_{sn}".
    static std::string Key(int sceneId, int sn);

    void OnNotify(Platform::SequenceDirector& director, const Platform::SequenceMarker& marker) override;
};

/// Shows a `BlackPlot` of the scene with a line of its own while the clip plays.
class BlackTransitionPlayableAsset : public Platform::SequenceClip {
public:
    /// Fields: blackPlotRef, localizationId.
    void Describe(Fields& fields) override;
    std::unique_ptr<Platform::SequenceBehaviour> CreateBehaviour(Platform::SequenceDirector& director) override;

private:
    Ref<BlackPlot> _blackPlotRef;
    std::string _localizationId;
};

class BlackTransitionPlayableBehavior : public Platform::SequenceBehaviour {
public:
    Ref<GameLogic::BlackPlot> BlackPlot;
    std::string LocalizationId;

    void OnGraphStart(const Platform::ClipPlayback& playback) override;
    void OnClipPlay(const Platform::ClipPlayback& playback) override;
    void OnClipStop(const Platform::ClipPlayback& playback) override;
};

} // namespace GameLogic
