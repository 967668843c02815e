#pragma once

#include "GameBase/SceneSingleton.h"
#include "GameLogic/Guide/NewUserGuideConfig.h"

#include <set>

namespace Platform {
class Canvas;
}

namespace GameLogic {

class NewUserGuideMask;
class ScrewGuideBase;

/// Runs the guides step by step through the overlay, starts the tutorials of levels, and knows which of both are
/// finished. It must exist before the local server starts, which reports the finished ones only once.
class NewUserGuideManager : public SceneSingleton<NewUserGuideManager> {
public:
    /// Builds the overlay; needed before any guide starts.
    void Init();

    /// A step is on screen, or a level's tutorial runs. Not while a step waits for its start.
    bool Guiding() const { return _guiding; }
    bool InGuide() const { return _guiding; }
    /// The compulsory chain stays the current guide after its end, until another starts.
    bool InGuide(NewUserGuideType guideType) const;
    bool CanStartFunctionalGuide() const { return !_currentGuideData || _currentStepIndex < 0; }

    const NewUserGuideData* CurrentGuideData() const { return _currentGuideData; }
    /// -1 when there is none.
    int CurrentStepIndex() const { return _currentStepIndex; }
    const NewUserStepData* GetCurrentStepData() const;
    /// Null for an unknown or disabled guide.
    const NewUserGuideData* GetGuideData(std::string_view guideId) const;
    int CanvasSortingOrder() const;

    // What is finished

    /// Whether the save says that the whole compulsory chain is done. False before the save has loaded.
    static bool IsFinishMustGuide();
    /// The device's record of the same, without which the next start discards the save.
    static bool HasMustGuideFinishMark();
    static void SetMustGuideFinishMark();

    /// A guide counts from its start, so that an interrupted one is not offered again; a tutorial from its end.
    bool IsNewUserGuideFinished(std::string_view guideId) const;
    bool IsNewUserGuideFinished(NewUserGuideType guideType) const;
    /// Records it as finished, here and in the save.
    void SendNewUserGuideInfo(const std::string& guideId);
    void SendNewUserGuideInfo(NewUserGuideType guideType);
    void ClearFunctionalGuideData() { _finishGuideIds.clear(); }

    // Guides

    /// Starts the compulsory chain. When that cannot run, it is finished instead, as home hides its buttons until then.
    void StartNewUserGuide();
    void StartFashionPassGuide();
    /// Starts the guide, or queues it until the screen is free. False when it is unknown, finished or not yet allowed.
    bool TryStartFunctionalGuide(NewUserGuideType guideType, bool needFocusOnMainUI, std::string guideArg = {});
    /// Takes the place of a running guide.
    void StartFunctionalGuide(const FunctionalGuideArgs& args);
    /// How home holds a functional guide back until it is free, to `start` it then: home registers it
    /// (`Data/Wiring.h`).
    static void SetGuideWhenHomeIsFree(std::function<void(std::string guideId, std::function<void()> start)> hold);

    /// A skip anywhere in the compulsory chain finishes all of it.
    void SkipCurrentGuide();
    void SkipFunctionalGuide(NewUserGuideType guideType);
    /// Goes on at once, if that is the current step.
    void CloseStepById(std::string_view stepId);
    /// Hides the overlay, and opens the form of that name if there is one.
    void CloseGuidePanel(std::string_view openUIForm = {});
    /// While off, every guide counts as finished.
    void SetGuideEnable(bool enable);

    // Tutorials of levels

    bool NeedScrewGuide(int level) const { return DueScrewGuide(level).has_value(); }
    /// Removes a running tutorial first.
    void TryStartScrewGuide(int level);
    void EndScrewGuide(NewUserGuideType guideType);
    /// For a tutorial that goes before its end: it stays due.
    void AbandonScrewGuide(const ScrewGuideBase& tutorial);

    /// Fields: newUserGuideScriptObject (the data asset's name), newUserGuideEnable.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    void Listen();
    void OnPlotPlayFinish(int plotId);
    void TriggerGuide(TriggerMoment moment, std::string_view argument = {});

    void SetCurrent(const NewUserGuideData* guide, int stepIndex);
    void RunStep(const NewUserStepData& step);
    void WaitTimeNextStep(float waitTimeToNext);
    void NextStep();
    void GotoNextStep();
    void AnnounceEnd(const NewUserGuideData& guide);
    const NewUserGuideData* NextInChain(const NewUserGuideData& guide) const;
    std::optional<NewUserGuideType> DueScrewGuide(int level) const;

    std::string _newUserGuideScriptObject = "NewUserGuideConfig";
    bool _newUserGuideEnable = true;

    /// Never changes once loaded, so guides and steps are held by pointer.
    std::shared_ptr<const NewUserGuideConfig> _newUserGuideConfig;
    std::set<std::string, std::less<>> _finishGuideIds;

    Ref<Canvas> _guideCanvas;
    Ref<NewUserGuideMask> _guideMask;
    Ref<ScrewGuideBase> _screwGuide;

    bool _guiding = false;
    const NewUserGuideData* _currentGuideData = nullptr;
    int _currentStepIndex = -1;
    /// Runs between a step's end moment and the next step.
    Timer _leaving;
};

} // namespace GameLogic
