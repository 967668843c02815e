#pragma once

#include "GameLogic/Guide/ScrewGuide/ScrewGuideBase.h"
#include "GameLogic/Screw/ScrewSceneManager.h"

#include <deque>

namespace Platform {
class Button;
}

namespace GameLogic {

class ImageThrough;
class RopeOrder;

/// The tutorial of the first level. Step 1 has the top board's screws tapped one by one; step 2 holds their full order
/// back until its painting has been announced; step 3 shows the holding row; step 4 is a tip that stays to the end.
class ScrewGuideFirst : public ScrewGuideBase, public IScrewSceneistener {
public:
    Ref<ScrewItem> GetCurGuideScrewItem() override { return _curGuideItem; }

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    using Action = std::function<void()>;

    void EnterStep(int step);
    void InStep1();
    void PointAtNextScrew();
    void CheckGuideItem(ScrewItem& item);
    void InStep2();
    void OnGuideRopeToOrder();
    void LetOrderPaint();
    void InStep3();
    void InStep4();

    void LiftBoards(bool isUp);
    void LiftOrder(bool isUp);
    void LiftPicture(bool isUp);
    void ShowTips(Ref<Node> tips, Action onFinish = {});
    void HideTips(Ref<Node> tips, Action onFinish);
    void OnContinue(Ref<Node> tips, Action next, Action onPress = {});
    /// A tap that step 1's cover takes makes the finger jab at the screw to tap: not here, there.
    void Beckon();

    Ref<Node> _finger;
    Ref<Button> _btnNext;
    std::array<Ref<Node>, 4> _steps;
    Ref<ImageThrough> _imageThrough1;
    Ref<Node> _tips1;
    Ref<Node> _tips2;
    Ref<Node> _tips3;
    Ref<Node> _tips4;
    Ref<Node> _mask2;
    Ref<Node> _area3;
    /// Lifts what is being taught above the covers.
    int _addLayerValue = 1000;
    /// Of the screws of step 1, and so of the order to lift.
    ColorIndex _screwColor = ColorIndex::Brown;
    float _tipMinWidth = 160;
    float _tipMaxWidth = 820;

    Ref<ScrewSceneManager> _scene;
    /// Those after the current one.
    std::deque<Ref<ScrewItem>> _guideItems;
    Ref<ScrewItem> _curGuideItem;
    int _stepIndex = 0;
    /// Step 2 has not yet offered its continue button.
    bool _awaitsRope = true;
    Ref<RopeOrder> _curRopeOrder;
    Sequence _sequence;
    Beckoning _beckoning;
};

} // namespace GameLogic
