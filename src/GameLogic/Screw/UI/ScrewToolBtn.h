#pragma once

#include "GameLogic/Screw/ILevelListener.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "Platform/Core/Timer.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Text;
}

namespace pb {
class S2C_ScrewUseGoods;
}

namespace GameLogic {

class UIGray;

/// The button of one tool. A tap asks the local server to take one out of the bag; the reply starts the tool's effect,
/// in the middle of which the tool acts.
class ScrewToolBtn : public Component {
public:
    /// A tap this soon after the one before is taken for the second of a double tap, and ignored.
    static constexpr float ClickGuardSeconds = 0.5f;

    int GoodId() const { return static_cast<int>(_goodId); }
    int LockLevel() const { return _lockLevel; }

    /// At the start of every attempt.
    void Init(int curLevel);
    void Refresh();
    /// Only in the level that unlocks the tool: lifts the button over its hint, or lowers it and ends the hint.
    void UpBtnLayer(bool isUp);
    void RequestUseGood();

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    bool IsLimitReached() const { return _limitClick >= 1 && _useCount >= _limitClick; }
    void OnClick();
    void OnUseGoods(const pb::S2C_ScrewUseGoods& reply);
    void ApplyTool(const std::vector<HammerScrewInfo>& hammeredScrews);

    RopeCommon::LevelToolType _goodId = RopeCommon::LevelToolType::None;
    /// Uses in one attempt; below 1 for any number.
    int _limitClick = 0;
    /// The first level in which it can be used.
    int _lockLevel = 0;
    Ref<UIGray> _uIGray;
    Ref<Node> _unlockNode;
    Ref<Node> _lockNode;
    Ref<Text> _lockTxt;
    Ref<Node> _addNode;
    Ref<Node> _numNode;
    Ref<Text> _numTxt;

    int _curLevel = 0;
    int _useCount = 0;
    Timer _clickGuard;
};

} // namespace GameLogic
