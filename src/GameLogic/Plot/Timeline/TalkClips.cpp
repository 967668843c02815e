/*
 * Holds a sequence still while a talk scene runs. OnClipPlay sets the director's root speed to 0
 * and opens the talk with a listener; the listener's report reaches Resume, which moves the
 * director to the clip's end and sets the speed back to 1. The assets copy their scene reference
 * into a new behaviour, and the two behaviours differ only in which talk they return.
 */
#include "GameLogic/Plot/Timeline/TalkClips.h"

#include "GameLogic/Plot/FaceTalk/FaceTalkPlot.h"
#include "GameLogic/Plot/TalkV2/PlotTalkV2.h"

namespace GameLogic {

void TalkClipBehaviour::OnGraphStart(const ClipPlayback&) {
    if (PlotSceneBase* talk = Talk())
        talk->GetNode().SetActive(false);
}

void TalkClipBehaviour::OnClipPlay(const ClipPlayback& playback) {
    PlotSceneBase* talk = Talk();
    if (!talk || !_director)
        return;
    talk->GetNode().SetActive(true);
    _director->SetRootSpeed(0);
    // The clip's start plus its length: at sequence time 10.2, with a local time of 0.2 and a
    // length of 0.5, this gives 10.5.
    _resumeTime = _director->Time() - playback.localTime + playback.length;
    _resumed = false;
    // The listener carries the number of its own play, so a late report from an earlier play does
    // not match in Resume.
    const int play = ++_play;
    _listener = std::make_unique<PlotSceneFinished>([this, play] { Resume(play); });
    talk->SetCallback(_listener.get());
    talk->OnOpen();
}

void TalkClipBehaviour::Resume(int play) {
    // Only the first report of this play of the clip counts; a later one would take the sequence back.
    if (play != _play || std::exchange(_resumed, true) || !_director)
        return;
    const double duration = _director->Duration();
    _director->SetTime(std::min(_resumeTime, duration));
    _director->SetRootSpeed(1);
    // A clip that reaches the end of the sequence leaves its talk active, as nothing follows it on
    // the sequence.
    if (_resumeTime < duration) {
        if (PlotSceneBase* talk = Talk())
            talk->GetNode().SetActive(false);
    }
}

PlotSceneBase* FaceTalkPlayableBehaviour::Talk() const {
    return FaceTalkPlot.Get();
}

PlotSceneBase* TalkV2PlayableBehaviour::Talk() const {
    return PlotTalkV2.Get();
}

void FaceTalkPlayableAsset::Describe(Fields& fields) {
    fields("faceTalkPlot", _faceTalkPlot);
}

std::unique_ptr<SequenceBehaviour> FaceTalkPlayableAsset::CreateBehaviour(SequenceDirector& director) {
    auto behaviour = std::make_unique<FaceTalkPlayableBehaviour>(director);
    behaviour->FaceTalkPlot = _faceTalkPlot;
    return behaviour;
}

void TalkV2PlayableAsset::Describe(Fields& fields) {
    fields("faceTalkPlot", _faceTalkPlot);
}

std::unique_ptr<SequenceBehaviour> TalkV2PlayableAsset::CreateBehaviour(SequenceDirector& director) {
    auto behaviour = std::make_unique<TalkV2PlayableBehaviour>(director);
    behaviour->PlotTalkV2 = _faceTalkPlot;
    return behaviour;
}

REGISTER_SEQUENCE_CLIP(FaceTalkPlayableAsset);
REGISTER_SEQUENCE_CLIP(TalkV2PlayableAsset);
REGISTER_SEQUENCE_TRACK(TalkV2Track, "TalkV2PlayableAsset");

} // namespace GameLogic
