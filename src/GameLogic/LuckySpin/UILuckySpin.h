#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameProto/GenConfig/TbSpinDraw.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Core/Timer.h"

namespace Platform {
class Text;
} // namespace Platform

namespace GameLogic {

class UIGray;
class UIRewardBase;

/// One cell of the wheel: the reward of a `TbSpinDraw` row, turned to its place.
class LuckySpinCell : public Component {
public:
    int Index = 0;

    /// Shows the row's first reward; a row without any keeps the template's look.
    void SetData(int index, float angle, const DRSpinDraw& row);

    /// Fields: reward (its icon and count).
    void Describe(Fields& fields) override;

private:
    Ref<UIRewardBase> _reward;
};

/// The wheel of eight rewards: one free spin on a new account, then a few by ads each day, and any number for
/// diamonds. The local server draws and grants; the dialog turns the wheel onto the drawn cell and shows the reward.
class UILuckySpin : public BaseDialog {
public:
    /// The wheel's places, as `TbSpinDraw` ids; the place of id n turns to -(n - 1) times `AngleUnit`.
    static constexpr std::array<int, 8> Positions{1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr float AngleUnit = 360.0f / Positions.size();
    /// Full turns before the wheel slows onto its cell.
    static constexpr float ExtraTurns = 3;
    static constexpr float SpinLoadingSeconds = 20;

    /// Fields: animMask, m_ParentBg, m_Parent, m_ChristSpinCell, m_BtnFree, m_BtnAd, m_AdGray, m_BtnDiamond,
    /// m_BtnDiamondRect, m_Diamond, m_TimeDown, m_BigPrizeTips, m_builtinTimeDown.
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;

private:
    void RefreshView();
    void CreatSpin();
    void UpdateState();
    void OnTimeDownTick();

    void OnClickFree();
    void OnClickAd();
    void OnClickDiamond();
    void OnClickClose();
    void SendLuckySpinDraw(pb::LuckySpinCostType type);

    void OnLuckySpinUpdate(const pb::S2C_LuckySpinUpdate& reply);
    void OnLuckySpinDraw(const pb::S2C_LuckySpinDraw& reply);
    void SpinStart();
    Task<> SpinOver();

    bool IsAdReady() const;

    Ref<Node> _animMask;
    Ref<Node> _parentBg;
    Ref<Node> _parent;
    Ref<LuckySpinCell> _cellTemplate;
    Ref<Node> _btnFree, _btnAd, _btnDiamond, _btnDiamondRect;
    Ref<UIGray> _adGray;
    Ref<Text> _diamond, _timeDown, _bigPrizeTips, _builtinTimeDown;

    Timer _timeDownTimer;
    int _adCount = 0;

    struct Shown {
        /// The spin as the opening last heard of it.
        pb::S2C_LuckySpinInfo luckySpinInfo;
        /// What the next diamond spin costs.
        int costDiamond = 0;
    };
    PerOpening<Shown> _shown{this};

    struct Spin {
        /// Index of the drawn cell; -1 before any draw.
        int responIndex = -1;
        float m_rewardAngle = 0;
        pb::Reward spineReward;
        /// The price of a diamond spin that waits for its reply, for the record of the spend.
        int recordCacheDia = 0;
    };
    PerOpening<Spin> _spin{this};
};

} // namespace GameLogic
