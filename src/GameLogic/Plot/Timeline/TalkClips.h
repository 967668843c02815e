#pragma once

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "Platform/Animation/Sequence.h"

namespace GameLogic {

class FaceTalkPlot;
class PlotTalkV2;

/// Hears a talk's end for a talk clip.
class PlotSceneFinished final : public Object, public IPlotSceneListener {
public:
    explicit PlotSceneFinished(std::function<void()> callback) : onPlotSceneFinished(std::move(callback)) {}
    void OnPlotSceneFinished() override {
        if (onPlotSceneFinished)
            onPlotSceneFinished();
    }

    std::function<void()> onPlotSceneFinished;
};

/// The behaviour of a talk clip: it holds the whole sequence while its talk scene runs, and when the talk has ended
/// goes on from the clip's end. A talk that reports more than once (its end, a time-out, a finish button) moves the
/// sequence on once per play of the clip.
class TalkClipBehaviour : public Platform::SequenceBehaviour {
public:
    explicit TalkClipBehaviour(Platform::SequenceDirector& director) : _director(director) {}

    void OnGraphStart(const Platform::ClipPlayback& playback) override;
    void OnClipPlay(const Platform::ClipPlayback& playback) override;

    /// The sequence time at which the playing clip ends.
    double ResumeTime() const { return _resumeTime; }

protected:
    virtual PlotSceneBase* Talk() const = 0;

private:
    void Resume(int play);

    Ref<Platform::SequenceDirector> _director;
    std::unique_ptr<PlotSceneFinished> _listener;
    double _resumeTime = 0;
    int _play = 0;
    bool _resumed = true;
};

class FaceTalkPlayableBehaviour : public TalkClipBehaviour {
public:
    using TalkClipBehaviour::TalkClipBehaviour;
    Ref<GameLogic::FaceTalkPlot> FaceTalkPlot;

protected:
    PlotSceneBase* Talk() const override;
};

class TalkV2PlayableBehaviour : public TalkClipBehaviour {
public:
    using TalkClipBehaviour::TalkClipBehaviour;
    Ref<GameLogic::PlotTalkV2> PlotTalkV2;

protected:
    PlotSceneBase* Talk() const override;
};

/// A clip that plays a `FaceTalkPlot` of the scene.
class FaceTalkPlayableAsset : public Platform::SequenceClip {
public:
    /// Fields: faceTalkPlot.
    void Describe(Fields& fields) override;
    double DefaultLength() const override { return 0.5; }
    std::unique_ptr<Platform::SequenceBehaviour> CreateBehaviour(Platform::SequenceDirector& director) override;

private:
    Ref<FaceTalkPlot> _faceTalkPlot;
};

/// A clip of a `TalkV2Track` that plays a `PlotTalkV2` of the scene.
class TalkV2PlayableAsset : public Platform::SequenceClip {
public:
    /// Fields: faceTalkPlot (the field keeps its name, though it holds a V2 talk).
    void Describe(Fields& fields) override;
    double DefaultLength() const override { return 0.5; }
    std::unique_ptr<Platform::SequenceBehaviour> CreateBehaviour(Platform::SequenceDirector& director) override;

private:
    Ref<PlotTalkV2> _faceTalkPlot;
};

} // namespace GameLogic
