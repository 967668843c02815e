/*
 * Carries one plot scene from opening to close and passes its end to the listener. `Init` arms the
 * time-out and connects the director under one owner, `_opening`, so that a single cancel ends
 * both. Reports from subclasses, the time-out and the continue button meet in
 * `OnPlotSceneFinished`, which delivers, keeps or drops them according to `_listening`.
 */
#include "GameLogic/Plot/Core/PlotSceneBase.h"

#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Animation/Sequence.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

PerRun<std::set<std::string, std::less<>>> typesNamingFirstPictures;

std::set<std::string, std::less<>>& TypesNamingFirstPictures() {
    // The registrations fill this set through `NamesFirstPictures`, so they must have run before
    // it is read.
    Wiring::EnsureWired();
    return *typesNamingFirstPictures;
}

} // namespace

void PlotSceneBase::NamesFirstPictures(std::string componentType) {
    TypesNamingFirstPictures().insert(std::move(componentType));
}

std::vector<TexturePtr> PlotSceneBase::FirstPicturesOf(const std::string& templateName) {
    std::vector<TexturePtr> pictures;
    try {
        const auto holds = [&](const std::string& type) { return Templates::RootHolds(templateName, type); };
        // The root is asked for its types first, so a template that names no pictures is not made
        // at all.
        if (!Templates::Exists(templateName) || std::ranges::none_of(TypesNamingFirstPictures(), holds))
            return pictures;
        Templates::Check(templateName, [&](const Node& root) {
            if (const Ref<PlotSceneBase> scene = root.GetComponent<PlotSceneBase>())
                pictures = scene->FirstPictures();
        });
    } catch (const std::exception&) {
        // Loading it reports the fault.
    }
    return pictures;
}

void PlotSceneBase::Describe(Fields& fields) {
    fields("Duration", _duration);
}

void PlotSceneBase::OnOpen() {
    Init();
}

void PlotSceneBase::Init() {
    RenewOpeningStates();
    // Must come before the timer and the director's connections: they belong to the same owner,
    // and a cancel after them would end them too.
    _opening.Cancel();
    if (_duration > 0)
        *_timeout = Timer::After(Opening(), _duration, [this] { OnTimeout(); });
    ListenToDirector();
}

void PlotSceneBase::ListenToDirector() {
    _director = GetComponent<SequenceDirector>();
    if (!_director)
        return;
    _director->played.Connect(Opening(), [this](SequenceDirector& director) { OnDirectorPlayed(director); });
    _director->paused.Connect(Opening(), [this](SequenceDirector& director) { OnDirectorPaused(director); });
    _director->stopped.Connect(Opening(), [this](SequenceDirector& director) { OnDirectorStoped(director); });
}

void PlotSceneBase::OnClose() {
    _opening.Cancel();
    _listening = {};
    ForgetClosingStates();
}

void PlotSceneBase::SetCallback(IPlotSceneListener* listener) {
    _listening.listener = listener;
    _listening.alive = dynamic_cast<Object*>(listener);
    if (!listener)
        return;
    _listening.given = true;
    // The mark is taken back before the call, so a kept report is delivered once. A null listener
    // returns earlier and leaves it kept.
    if (std::exchange(_listening.pendingReport, false))
        listener->OnPlotSceneFinished();
}

IPlotSceneListener* PlotSceneBase::Listener() const {
    return _listening.listener && _listening.alive ? _listening.listener : nullptr;
}

void PlotSceneBase::OnPlotSceneFinished() {
    if (IPlotSceneListener* listener = Listener())
        listener->OnPlotSceneFinished();
    else if (!_listening.given)
        _listening.pendingReport = true;
}

void PlotSceneBase::FinishPlotScene() {
    // Set before reporting, so a call made from within the report returns here. The default
    // time-out does not pass through this method and leaves the flag alone.
    if (std::exchange(_isPlotFinished, true))
        return;
    OnPlotSceneFinished();
    if (Duration() > 0)
        CancelTimeout();
}

void PlotSceneBack::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("background", _background)("houseRoot", _houseRoot)("manualContinue", _manualContinue);
}

void PlotSceneBack::OnBindManualContinue() {
    if (_manualContinue)
        _manualContinue->onClick.Connect(this, &PlotSceneBack::ClickBtnEvent);
}

void PlotSceneBack::ClickBtnEvent() {
    // Heard at each tap, while only the first one reports the end.
    SoundHelper::PlayIconClick();
    FinishPlotScene();
}

REGISTER_COMPONENT(PlotSceneBase);
REGISTER_COMPONENT(PlotSceneBack);

} // namespace GameLogic
