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
    _opening.Cancel();
    _timeout.Cancel();
    if (_duration > 0)
        _timeout = Timer::After(this, _duration, [this] { OnTimeout(); });
    ListenToDirector();
}

void PlotSceneBase::ListenToDirector() {
    _directorListening.reset();
    _director = GetComponent<SequenceDirector>();
    if (!_director)
        return;
    _directorListening = std::make_unique<Lifetime>(this);
    const Owner owner(*_directorListening);
    _director->played.Connect(owner, [this](SequenceDirector& director) { OnDirectorPlayed(director); });
    _director->paused.Connect(owner, [this](SequenceDirector& director) { OnDirectorPaused(director); });
    _director->stopped.Connect(owner, [this](SequenceDirector& director) { OnDirectorStoped(director); });
}

void PlotSceneBase::OnClose() {
    _plotListener = nullptr;
    _listenerAlive = nullptr;
    _pendingReport = false;
    _timeout.Cancel();
    _directorListening.reset();
    ForgetClosingStates();
}

void PlotSceneBase::SetCallback(IPlotSceneListener* listener) {
    _plotListener = listener;
    _listenerAlive = dynamic_cast<Object*>(listener);
    if (!listener)
        return;
    _everHadListener = true;
    if (std::exchange(_pendingReport, false))
        listener->OnPlotSceneFinished();
}

IPlotSceneListener* PlotSceneBase::Listener() const {
    return _plotListener && _listenerAlive ? _plotListener : nullptr;
}

void PlotSceneBase::OnPlotSceneFinished() {
    if (IPlotSceneListener* listener = Listener())
        listener->OnPlotSceneFinished();
    else if (!_everHadListener)
        _pendingReport = true;
}

void PlotSceneBase::FinishPlotScene() {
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
    SoundHelper::PlayIconClick();
    FinishPlotScene();
}

REGISTER_COMPONENT(PlotSceneBase);
REGISTER_COMPONENT(PlotSceneBack);

} // namespace GameLogic
