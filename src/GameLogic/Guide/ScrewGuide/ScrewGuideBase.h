#pragma once

#include "GameLogic/Guide/NewUserGuideConfig.h"
#include "Platform/Scene/Component.h"

#include <functional>

namespace GameLogic {

/// A hand-made tutorial that lies over a level. Its template is named like its `NewUserGuideType`.
class ScrewGuideBase : public Component {
public:
    /// Builds it on the level's canvas. Empty when there is no such template.
    static Ref<ScrewGuideBase> CreatScrewGuide(std::string_view guideAssetName);
    /// The canvas of the level's screens, which the level registers (`Data/Wiring.h`).
    static void SetLevelCanvas(std::function<Node&()> canvas);

    /// Field: guideType.
    void Describe(Fields& fields) override;

protected:
    void RecordGuideShow(int step) const;
    void RecordGuideFinish(int step) const;
    /// Marks it as finished; it stays on screen.
    void SaveGuideEnd() const;

    /// One that goes before `SaveGuideEnd` stays due.
    void OnDestroy() override;

private:
    std::string StepId(int step) const;

    NewUserGuideType _guideType = NewUserGuideType::ScrewGuideFirst;
};

} // namespace GameLogic
