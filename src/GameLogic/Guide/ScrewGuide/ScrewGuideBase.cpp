/*
 * Builds a tutorial from its template on the level's canvas, and turns its progress into analytics
 * records and calls to the guide manager.
 */
#include "GameLogic/Guide/ScrewGuide/ScrewGuideBase.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

PerRun<std::function<Node&()>> levelCanvas;

} // namespace

void ScrewGuideBase::SetLevelCanvas(std::function<Node&()> canvas) {
    *levelCanvas = std::move(canvas);
}

Ref<ScrewGuideBase> ScrewGuideBase::CreatScrewGuide(std::string_view guideAssetName) {
    // Must come before the canvas is asked for: until the level has registered its function,
    // `levelCanvas` is empty, and calling an empty `std::function` throws.
    Wiring::EnsureWired();
    Node& canvas = (*levelCanvas)();
    const Ref<Node> node = ResourceHelper::LoadPrefab(guideAssetName, canvas, true, true);
    return node ? node->GetComponent<ScrewGuideBase>() : nullptr;
}

void ScrewGuideBase::Describe(Fields& fields) {
    fields("guideType", _guideType);
}

// Step 2 of `ScrewGuideFirst` gives "ScrewGuideFirst_2", the same id for showing and finishing.
std::string ScrewGuideBase::StepId(int step) const {
    return fmt::format("{}_{}", EnumName(_guideType), step);
}

void ScrewGuideBase::RecordGuideShow(int step) const {
    VemtRecord::Record_user_guide_shouldshow(StepId(step));
}

void ScrewGuideBase::RecordGuideFinish(int step) const {
    VemtRecord::Record_user_guide(StepId(step));
}

void ScrewGuideBase::SaveGuideEnd() const {
    NewUserGuideManager::Instance().EndScrewGuide(_guideType);
}

void ScrewGuideBase::OnDestroy() {
    // `IfMade` keeps a late destruction from creating the manager anew.
    if (const Ref<NewUserGuideManager> manager = NewUserGuideManager::IfMade())
        manager->AbandonScrewGuide(*this);
}

} // namespace GameLogic
