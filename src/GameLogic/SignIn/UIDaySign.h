#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace pb {
class Reward;
class S2C_DaySign;
class S2C_DaySignAccumulate;
} // namespace pb

namespace GameLogic {

class UIRewardBase;

/// A part of the sign-in dialog that stands for a day, or a number of days, and reports taps with that number.
class UIDaySignWidget : public Component {
public:
    using SignAction = std::function<void(int)>;

    int Days() const { return _days; }
    void SetData(int days, SignAction action);
    /// Shows the cached state; without one it keeps its look.
    virtual void CheckState() = 0;

    void Describe(Fields& fields) override;

private:
    void OnClickBody();

    int _days = 0;
    SignAction _signAction;
};

/// One day and its reward.
class UIDaySignItem : public UIDaySignWidget {
public:
    void CheckState() override;
    void Describe(Fields& fields) override;

private:
    Ref<Node> _normalObj;
    Ref<Node> _getMark;
    Ref<Text> _normalDayText;
    Ref<CanvasGroup> _normalRewardRoot;
    std::vector<Ref<UIRewardBase>> _normalRewards;
    Ref<Node> _claimObj;
    Ref<Text> _claimDayText;
    std::vector<Ref<UIRewardBase>> _claimRewards;
};

/// The box on the progress bar for a number of signed days.
class UIDaySignBox : public UIDaySignWidget {
public:
    void SetPositionX(float x);
    void CheckState() override;
    void Describe(Fields& fields) override;

private:
    Ref<Node> _getObj;
    Ref<Node> _notAllowObj;
    Ref<Text> _notAllowText;
    Ref<Node> _canClaimObj;
    Ref<Text> _canClaimText;
};

/// The daily gifts. While one waits, a tap anywhere collects it instead of closing the dialog.
class UIDaySign : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;

private:
    void RefreshView();
    void RefreshProgress();
    /// Of the longest sign-in of the table, 0 for an empty table.
    float ShareOfMaxDays(int days) const;
    void SetWaitingDay(int day);
    /// Lets taps through once the dialog has been up a moment and no run of taps from before is on its way.
    Task<> SeeOnceTapsRest();
    void OnClickBgBtn();
    void BeginSign(int day);
    void OnSignBoxClick(int days);
    void OnDaySignHandler(const pb::S2C_DaySign& reply);
    void OnDaySignAccumulateHandler(const pb::S2C_DaySignAccumulate& reply);
    void ShowReward(const pb::Reward& reward);
    void TryAutoClose();

    Ref<Image> _progressBar;
    std::vector<Ref<UIDaySignBox>> _boxList;
    std::vector<Ref<UIDaySignItem>> _signList;
    Ref<Text> _btmTipText;

    /// The day that a tap beside the widgets collects; 0 for none.
    int _canGetRewardDay = 0;
    /// The day or box whose claim is on its way.
    PerOpening<int> _requestedDay{this};
    float _maxDays = 1;
    /// Whether a tap now is aimed at the dialog: it was opened at the player's tap, or taps from before have gone by.
    bool _seen = false;
};

} // namespace GameLogic
