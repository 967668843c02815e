#pragma once

#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Guide/GuidePointer.h"
#include "Platform/Tween/Tween.h"

namespace GameLogic {

class ImageThrough;
class UISkeletonAnimation;

/// Points a finger at a newly unlocked entry, and lets taps through only there: a tap elsewhere makes the finger jab at
/// the entry and the light around it swell, so that the player sees why it did nothing and where to tap instead. It
/// closes by itself, except for the fashion pass.
class UnlockFeatureGuide : public UGuiForm {
public:
    struct Data {
        /// Among the active nodes; without one the form does not stay.
        std::string targetPath;
        EGameFuncType gameFuncType = EGameFuncType::Default;
    };

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void OnClickCover();

    Ref<Node> _finger;
    Ref<UISkeletonAnimation> _fingerSkeleton;
    Ref<ImageThrough> _imageThrough;
    Ref<Node> _area;
    float _delayClose = 5;
    Tween _pulse;
    Beckoning _beckoning;
};

} // namespace GameLogic
