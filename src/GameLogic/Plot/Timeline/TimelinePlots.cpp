/*
 * Ties plot scenes to their sequences. CommonTLPlot ends when its director stops or its button is
 * pressed, and SingleWordPlot answers the stop by showing a continue button. RecordPlotReceiver
 * turns passing markers into records, and the black transition clip activates its plot on play and
 * deactivates it on stop.
 */
#include "GameLogic/Plot/Timeline/TimelinePlots.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Plot/Common/AsidePlots.h"
#include "GameLogic/Plot/Core/UIPlot.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

// CommonTLPlot

void CommonTLPlot::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("manualContinue", _manualContinue)("onlyManualContinue", _onlyManualContinue);
    fields.Method("FinishPlotScene", this, &CommonTLPlot::FinishPlotScene);
}

void CommonTLPlot::OnStart() {
    if (_manualContinue)
        _manualContinue->onClick.Connect(this, &CommonTLPlot::FinishPlotScene);
}

void CommonTLPlot::OnDirectorStoped(SequenceDirector&) {
    if (!_onlyManualContinue)
        FinishPlotScene();
}

void CommonTLPlot::FinishPlotScene() {
    // The flag is set before the director is stopped below, because a stop that comes back through
    // OnDirectorStoped would otherwise enter here again and report the end twice.
    if (std::exchange(_isPlotFinished, true))
        return;
    if (Duration() > 0)
        CancelTimeout();
    // When the director's own stop brought us here it is no longer playing, and only the report is
    // left to do.
    if (const Ref<SequenceDirector> director = Director(); director && director->IsPlaying())
        director->Stop();
    OnPlotSceneFinished();
}

REGISTER_COMPONENT(CommonTLPlot);

// SingleWordPlot

void SingleWordPlot::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("LocalizationId", _localizationId)("Word", _word)("Background", _background)("Letter", _letter);
    fields("BtnContinue", _btnContinue);
    fields.Method("ContinueHandler", this, &SingleWordPlot::ContinueHandler);
}

void SingleWordPlot::OnStart() {
    // Hidden until the director stops or the scene times out, so the player cannot continue before
    // then.
    if (_btnContinue)
        _btnContinue->GetNode().SetActive(false);
}

void SingleWordPlot::ShowContinue() {
    if (_btnContinue)
        _btnContinue->GetNode().SetActive(true);
}

void SingleWordPlot::OnDirectorStoped(SequenceDirector&) {
    ShowContinue();
}

void SingleWordPlot::OnTimeout() {
    // Unlike a stop of the director, a timeout reports the end itself and does not wait for the
    // button.
    OnPlotSceneFinished();
    ShowContinue();
}

REGISTER_COMPONENT(SingleWordPlot);

// Records

void RecordPlotSignal::Describe(Fields& fields) {
    fields("sn", sn)("id", id);
}

REGISTER_SEQUENCE_MARKER(RecordPlotSignal);
REGISTER_SEQUENCE_TRACK(RecordPlotTrack, "RecordPlotSignal");

std::string RecordPlotReceiver::Key(int sceneId, int sn) {
    // Scene 12 with sn 3 gives "plot_12_3"; the marker's id has no part in the key.
    return fmt::format("plot_{}_{}", sceneId, sn);
}

void RecordPlotReceiver::OnNotify(SequenceDirector&, const SequenceMarker& marker) {
    // Markers of other types are ignored. The scene number is read when the marker fires, not
    // stored in it.
    if (const auto* signal = dynamic_cast<const RecordPlotSignal*>(&marker))
        VemtRecord::Record_plot_detail(Key(UIPlot::PlotSceneId(), signal->sn));
}

REGISTER_COMPONENT(RecordPlotReceiver);

// The black transition

void BlackTransitionPlayableAsset::Describe(Fields& fields) {
    fields("blackPlotRef", _blackPlotRef)("localizationId", _localizationId);
}

std::unique_ptr<SequenceBehaviour> BlackTransitionPlayableAsset::CreateBehaviour(SequenceDirector&) {
    auto behaviour = std::make_unique<BlackTransitionPlayableBehavior>();
    behaviour->BlackPlot = _blackPlotRef;
    behaviour->LocalizationId = _localizationId;
    return behaviour;
}

void BlackTransitionPlayableBehavior::OnGraphStart(const ClipPlayback&) {
    // A plot left active in the scene would otherwise be seen before its clip begins.
    if (BlackPlot)
        BlackPlot->GetNode().SetActive(false);
}

void BlackTransitionPlayableBehavior::OnClipPlay(const ClipPlayback&) {
    if (!BlackPlot)
        return;
    // The line is set before the node is activated, so the plot does not appear with the text of
    // an earlier clip that shares it.
    BlackPlot->SetLocalizationId(LocalizationId);
    BlackPlot->GetNode().SetActive(true);
}

void BlackTransitionPlayableBehavior::OnClipStop(const ClipPlayback&) {
    if (BlackPlot)
        BlackPlot->GetNode().SetActive(false);
}

REGISTER_SEQUENCE_CLIP(BlackTransitionPlayableAsset);

} // namespace GameLogic
