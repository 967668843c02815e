/*
 * Runs one guide at a time, held as a pointer to its data and the index of its current step. Game
 * events are translated into moments, which are matched against the current step: a start match
 * shows the step in the overlay, an end match leaves it, after a wait if the step has one. Every
 * change of guide or step goes through SetCurrent, which drops the pending wait and closes the
 * overlay first. Tutorials of levels run beside this and share the guiding flag and the set of
 * finished ids. Init must have built the overlay before a step is run.
 */
#include "GameLogic/Guide/NewUserGuideManager.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideMask.h"
#include "GameLogic/Guide/ScrewGuide/ScrewGuideBase.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Extension/PlayerInfoExtension.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

// Called without a test for emptiness, and an empty std::function throws, so a hold must be
// registered by the time EnsureWired returns.
PerRun<std::function<void(std::string, std::function<void()>)>> guideWhenHomeIsFree;

} // namespace

void NewUserGuideManager::SetGuideWhenHomeIsFree(std::function<void(std::string, std::function<void()>)> hold) {
    *guideWhenHomeIsFree = std::move(hold);
}

using enum NewUserGuideType;

REGISTER_COMPONENT(NewUserGuideManager);

void NewUserGuideManager::Describe(Fields& fields) {
    fields("newUserGuideScriptObject", _newUserGuideScriptObject)("newUserGuideEnable", _newUserGuideEnable);
}

// The data is loaded before the listeners exist: the end of a plot can start the chain, and
// GetGuideData dereferences the config without a check.
void NewUserGuideManager::OnAwake() {
    _newUserGuideConfig = LoadDataAsset<NewUserGuideConfig>(_newUserGuideScriptObject);
    Listen();
}

// May be called again: the overlay is built once, and a later call merely hands the canvas the
// current UI camera.
void NewUserGuideManager::Init() {
    if (!_guideMask) {
        _guideCanvas = Templates::Instantiate("Guide/GuideCanvas", GetNode())->GetComponent<Canvas>();
        _guideMask =
            Templates::Instantiate("Guide/NewUserGuideMask", _guideCanvas->GetNode())->GetComponent<NewUserGuideMask>();
        _guideMask->Init();
    }
    _guideCanvas->SetWorldCamera(GameModule::UI().UICamera());
}

int NewUserGuideManager::CanvasSortingOrder() const {
    return _guideCanvas->SortingOrder();
}

bool NewUserGuideManager::InGuide(NewUserGuideType guideType) const {
    return _currentGuideData && _currentGuideData->guideType == guideType;
}

// Null without a guide, at index -1, and past the last step: with 3 steps, index 3 gives null. The
// first test also guards the dereference of the guide in the second.
const NewUserStepData* NewUserGuideManager::GetCurrentStepData() const {
    if (CanStartFunctionalGuide() || _currentStepIndex >= std::ssize(_currentGuideData->steps))
        return nullptr;
    return &_currentGuideData->steps[_currentStepIndex];
}

// Among enabled guides with the same id the first in the data wins.
const NewUserGuideData* NewUserGuideManager::GetGuideData(std::string_view guideId) const {
    for (const NewUserGuideData& guide : _newUserGuideConfig->GuideData) {
        if (guide.Enable && guide.guideId == guideId)
            return &guide;
    }
    return nullptr;
}

// What is finished

bool NewUserGuideManager::IsFinishMustGuide() {
    const auto player = GameData::Instance().GetPlayerInfo();
    return player && PlayerInfoExtension::GetPlayerSetting(*player, PlayerSetting::NewUserGuide);
}

bool NewUserGuideManager::HasMustGuideFinishMark() {
    return LocalSave::HasMustGuideFinishMark();
}

void NewUserGuideManager::SetMustGuideFinishMark() {
    LocalSave::SetMustGuideFinishMark();
}

bool NewUserGuideManager::IsNewUserGuideFinished(std::string_view guideId) const {
    return !_newUserGuideEnable || _finishGuideIds.contains(guideId);
}

bool NewUserGuideManager::IsNewUserGuideFinished(NewUserGuideType guideType) const {
    return IsNewUserGuideFinished(EnumName(guideType));
}

// The id enters the local set without waiting for the server, so the guide counts as finished from
// this call on. Repeating it is harmless to the set, but sends the message again; a guide that
// runs to its end does so, at its start and at its end.
void NewUserGuideManager::SendNewUserGuideInfo(const std::string& guideId) {
    _finishGuideIds.insert(guideId);
    C2S_UserFinishGuideUpdate request;
    request.set_guideid(guideId);
    NetworkManager::SendMessage(CMD_UserFinishGuideUpdate, request);
}

void NewUserGuideManager::SendNewUserGuideInfo(NewUserGuideType guideType) {
    SendNewUserGuideInfo(std::string(EnumName(guideType)));
}

// Moments

void NewUserGuideManager::Listen() {
    // A good reply replaces the whole set instead of adding to it; one with an error code leaves
    // the set as it was.
    NetworkManager::AddEvent(CMD_UserFinishGuideInfo, this, [this](const S2C_UserFinishGuideInfo& reply) {
        if (reply.errcode() == 0)
            _finishGuideIds = {reply.finishguideids().begin(), reply.finishguideids().end()};
    });

    // Turns an event into a moment with at most one text argument, the form in which the
    // conditions of the data are compared.
    const auto translate = [this](auto event, TriggerMoment moment) {
        GameEvent::AddEventListener(event, this, [this, moment](const auto&... argument) {
            // Enum values are passed by name. An empty pack folds to true, so an event without
            // arguments also takes this branch and reaches TriggerGuide with its default empty
            // argument.
            if constexpr ((std::is_enum_v<std::decay_t<decltype(argument)>> && ...))
                TriggerGuide(moment, EnumName(argument)...);
            else
                TriggerGuide(moment, argument...);
        });
    };
    translate(Events::UGUIFormOpen, TriggerMoment::PageOpen);
    translate(Events::UGUIFormClose, TriggerMoment::PageOnClose);
    translate(Events::UGUIFormOpenEnd, TriggerMoment::PageOpenEnd);
    translate(Events::UGUIFormCloseEnd, TriggerMoment::PageOnCloseEnd);
    translate(Events::UGUIClick, TriggerMoment::UIClick);
    translate(Events::UGClickBtn, TriggerMoment::ClickBtn);
    translate(Events::ClickTaskItem, TriggerMoment::ClickTaskItem);
    translate(Events::InitPassListFinished, TriggerMoment::InitPassListFinished);
    translate(Events::TriggerSceneTransition, TriggerMoment::SceneTransitionStart);
    translate(Events::SceneTransitionEnd, TriggerMoment::SceneTransitionEnd);
    translate(Events::SceneTransitionFinish, TriggerMoment::SceneTransitionFinish);
    GameEvent::AddEventListener(Events::PlotPlayFinish, this, &NewUserGuideManager::OnPlotPlayFinish);
}

// The opening plot starts the chain before the moment is passed on, so that the chain's first step
// can already be current when the moment is matched.
void NewUserGuideManager::OnPlotPlayFinish(int plotId) {
    const std::string plot = std::to_string(plotId);
    const DRGlobalConfig* opening = TableConfigHelper::GetGlobalConfigItem("plot_before_game");
    if (opening && opening->Value == plot)
        StartNewUserGuide();
    TriggerGuide(TriggerMoment::PlotPlayOver, plot);
}

// While the wait after a step runs, the old step is still the current one; ignoring moments until
// then keeps it from being shown or ended a second time.
void NewUserGuideManager::TriggerGuide(TriggerMoment moment, std::string_view argument) {
    const NewUserStepData* step = GetCurrentStepData();
    if (!step || _leaving.IsRunning())
        return;
    if (step->MatchStartCondition(moment, argument))
        RunStep(*step);
    // Tested after the start and independently of it, so one moment can both show a step and end
    // it.
    if (step->MatchEndCondition(moment, argument))
        WaitTimeNextStep(step->waitTimeToNext);
}

// Starting and skipping

void NewUserGuideManager::StartNewUserGuide() {
    // InGuide alone would not do, as the chain stays the current guide at index -1 after its end.
    // A chain that is really running is left alone.
    const bool isRunning = InGuide(Must) && !CanStartFunctionalGuide();
    if (!_newUserGuideEnable || (!isRunning && !TryStartFunctionalGuide(Must, false)))
        GameFuncMgr::FinishNewUserGuide();
}

void NewUserGuideManager::StartFashionPassGuide() {
    if (_newUserGuideEnable)
        TryStartFunctionalGuide(FashioPass, false);
    else
        GameFuncMgr::FinishNewUserGuide();
}

// True means started or queued. The id is the type's name plus the argument: FashioPass with "2"
// asks for "FashioPass2", and Must without an argument for "Must", the head of the chain.
bool NewUserGuideManager::TryStartFunctionalGuide(NewUserGuideType guideType, bool needFocusOnMainUI,
                                                  std::string guideArg) {
    const FunctionalGuideArgs args{guideType, std::move(guideArg)};
    const std::string guideId = args.GuideId();
    if (!GetGuideData(guideId) || (guideType != Must && !IsFinishMustGuide()) || IsNewUserGuideFinished(guideId))
        return false;

    // A running guide makes the new one wait even if the caller does not ask for focus on the main
    // UI.
    if ((needFocusOnMainUI && !UiMgr::IsFocusOnMainUI()) || !CanStartFunctionalGuide()) {
        // The start may come much later, so the closure owns a copy of the arguments and looks the
        // manager up again instead of keeping `this`.
        Wiring::EnsureWired();
        (*guideWhenHomeIsFree)(guideId, [args] { Instance().StartFunctionalGuide(args); });
    } else {
        StartFunctionalGuide(args);
    }
    return true;
}

// Checks again what TryStartFunctionalGuide checked, since a queued guide may have been finished
// or the guides switched off in the meantime.
void NewUserGuideManager::StartFunctionalGuide(const FunctionalGuideArgs& args) {
    const NewUserGuideData* guide = GetGuideData(args.GuideId());
    if (!guide || IsNewUserGuideFinished(guide->guideId) || (args.GuideType != Must && args.GuideType != FashioPass))
        return;
    SetCurrent(guide, 0);
    SendNewUserGuideInfo(guide->guideId);
    if (guide->steps.empty())
        return;
    GameEvent::Send(Events::NewUserGuideStart, *guide);

    // The plot whose end starts a guide is over already.
    const TriggerMoment start = guide->steps.front().startCondition.trigger;
    // With another start moment the step stays current but unseen until TriggerGuide matches it.
    if (start == TriggerMoment::None || start == TriggerMoment::PlotPlayOver)
        RunStep(guide->steps.front());
}

void NewUserGuideManager::SkipCurrentGuide() {
    // Guide and step are read before SetCurrent clears them. After the end of the chain the guide
    // counts as none here, so a skip then does no more than close the overlay.
    const NewUserGuideData* guide = CanStartFunctionalGuide() ? nullptr : _currentGuideData;
    const NewUserStepData* step = GetCurrentStepData();
    SetCurrent(nullptr, -1);
    if (!guide)
        return;
    AnnounceEnd(*guide);
    // There is no step when a listener skips while the end is being announced, because the index
    // is then past the last step.
    if (step)
        VemtRecord::Record_user_guide_skip(step->stepId);
    if (guide->guideType == Must)
        GameFuncMgr::FinishNewUserGuide();
}

void NewUserGuideManager::SkipFunctionalGuide(NewUserGuideType guideType) {
    if (InGuide(guideType))
        SkipCurrentGuide();
}

void NewUserGuideManager::SetGuideEnable(bool enable) {
    _newUserGuideEnable = enable;
    if (!enable)
        CloseGuidePanel();
}

// Steps

/// Whatever the step before had on screen, or was waiting for, ends here.
void NewUserGuideManager::SetCurrent(const NewUserGuideData* guide, int stepIndex) {
    // Without this, a wait begun for the old step would later call NextStep on the new one.
    _leaving.Cancel();
    CloseGuidePanel();
    // A tutorial that is still running keeps the flag up; otherwise it stays down until RunStep
    // raises it.
    _guiding = static_cast<bool>(_screwGuide);
    _currentGuideData = guide;
    _currentStepIndex = stepIndex;
}

void NewUserGuideManager::CloseGuidePanel(std::string_view openUIForm) {
    // The overlay is missing until Init, and SetGuideEnable may come earlier.
    if (_guideMask)
        _guideMask->Close();
    // An unknown name and the enum's zero value open nothing.
    if (const auto form = ParseEnum<EUIFormType>(openUIForm); form && *form != EUIFormType{})
        UIExtension::OpenUIForm(*form);
}

void NewUserGuideManager::RunStep(const NewUserStepData& step) {
    _guiding = true;
    VemtRecord::Record_user_guide_shouldshow(step.stepId);
    _guideMask->Refresh(step);
}

// Comparing the id keeps a late tap, meant for a step that is already over, from ending its
// successor.
void NewUserGuideManager::CloseStepById(std::string_view stepId) {
    if (const NewUserStepData* step = GetCurrentStepData(); step && step->stepId == stepId)
        NextStep();
}

void NewUserGuideManager::WaitTimeNextStep(float waitTimeToNext) {
    if (waitTimeToNext <= 0)
        return NextStep();
    // Clear, unlike Close, leaves the wait cover on, which blocks input until the next step.
    _guideMask->Clear();
    _leaving = Timer::After(this, waitTimeToNext, [this] { NextStep(); });
}

// Needs a current step, as the result is dereferenced at once. The callers have checked for one,
// and SetCurrent cancels the timer that would call this too late.
void NewUserGuideManager::NextStep() {
    VemtRecord::Record_user_guide(GetCurrentStepData()->stepId);
    GotoNextStep();
    // Read again, since GotoNextStep may have moved on within the guide, to the next guide of the
    // chain, or to none.
    const NewUserStepData* step = GetCurrentStepData();
    if (step && step->startCondition.trigger == TriggerMoment::None)
        RunStep(*step);
}

void NewUserGuideManager::GotoNextStep() {
    const NewUserGuideData& guide = *_currentGuideData;
    // Past the last step while the end is announced, so that nothing a listener does can end that step again.
    SetCurrent(&guide, _currentStepIndex + 1);
    if (GetCurrentStepData())
        return;

    // Reached when the steps are used up: leaving index 1 of 2 steps sets index 2, which has no
    // step.
    AnnounceEnd(guide);
    if (guide.guideType != Must) {
        SetCurrent(nullptr, -1);
    } else if (const NewUserGuideData* next = NextInChain(guide)) {
        // The next guide is entered without a start event or a record of its start; it is recorded
        // when it ends. NextStep shows its first step if that has no start moment.
        SetCurrent(next, 0);
    } else {
        SetCurrent(&guide, -1);
        GameFuncMgr::FinishNewUserGuide();
    }
}

// Listeners hear of the end before it is recorded and sent.
void NewUserGuideManager::AnnounceEnd(const NewUserGuideData& guide) {
    GameEvent::Send(Events::NewUserGuideEnd, guide);
    SendNewUserGuideInfo(guide.guideId);
}

// Argument "3" leads to the id "Must4". An argument that is not a number ends the chain, as does
// an id that no Must guide has. The loop does not use GetGuideData, because that passes over
// disabled guides.
const NewUserGuideData* NewUserGuideManager::NextInChain(const NewUserGuideData& guide) const {
    const std::optional<int> position = ParseNumber<int>(Trim(guide.guideArgument));
    if (!position)
        return nullptr;
    const std::string nextId = FunctionalGuideArgs{Must, std::to_string(*position + 1)}.GuideId();
    for (const NewUserGuideData& next : _newUserGuideConfig->GuideData) {
        if (next.guideType == Must && next.guideId == nextId)
            return &next;
    }
    return nullptr;
}

// Tutorials of levels

std::optional<NewUserGuideType> NewUserGuideManager::DueScrewGuide(int level) const {
    const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(level);
    // A level without a row, or whose GuideName is not a name of the enum, has no tutorial.
    const auto type = row ? ParseEnum<NewUserGuideType>(row->GuideName) : std::nullopt;
    return type && !IsNewUserGuideFinished(*type) ? type : std::nullopt;
}

void NewUserGuideManager::TryStartScrewGuide(int level) {
    // The old tutorial is destroyed at once, before the same field takes its successor.
    if (_screwGuide)
        _screwGuide->GetNode().DestroyImmediate();
    if (const auto type = DueScrewGuide(level))
        _screwGuide = ScrewGuideBase::CreatScrewGuide(EnumName(*type));
    // Tests the field and not the type, as the flag may rise only if a tutorial really came into
    // being.
    if (_screwGuide)
        _guiding = true;
}

// Recording the type's name is what makes DueScrewGuide stop offering this tutorial.
void NewUserGuideManager::EndScrewGuide(NewUserGuideType guideType) {
    SendNewUserGuideInfo(guideType);
    _screwGuide = {};
    _guiding = false;
}

void NewUserGuideManager::AbandonScrewGuide(const ScrewGuideBase& tutorial) {
    // A tutorial that has already been replaced may still report its going; comparing addresses
    // keeps it from clearing the newer one. Nothing is recorded here, so DueScrewGuide still
    // returns it.
    if (!_screwGuide || &*_screwGuide != &tutorial)
        return;
    _screwGuide = {};
    _guiding = false;
}

} // namespace GameLogic
