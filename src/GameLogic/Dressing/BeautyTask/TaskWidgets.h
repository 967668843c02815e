#pragma once

#include "GameLogic/Dressing/Beauty/BeautyConfig.h"
#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "Platform/Render/Sprite.h"

namespace Platform {
class Button;
class Graphic;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

class NewHyperlinkText;

/// The monologue in which a task's client thanks the player, a line a tap.
class UIGTaskFeedBack : public Component {
public:
    /// Runs `finish` once the last line has been read or skipped.
    void ShowFeedBack(const DRDressTask* dressTask, std::function<void()> finish);
    void OnClickBodyButton();
    void OnClickSkipButton();
    void KillTween() { _sequence.Kill(); }

    void Describe(Fields& fields) override;

private:
    void PlayShowAnim();
    void ShowLine();
    void Hide();

    Ref<Image> _monologueAvatar;
    /// The speaker drawn in her saved look instead of a picture, such as Poppy, who wears what she was given.
    std::string _liveAvatarName;
    Ref<Node> _liveAvatar;
    Ref<Text> _monologueText;
    Ref<Text> _monologueName;
    Ref<Node> _skipBtn;
    Ref<Button> _bodyBtn;
    Ref<Node> _top;
    Ref<Node> _bottom;
    Ref<Node> _monologue;

    std::function<void()> _onFinishAction;
    Platform::Sequence _sequence;
    int _monologueIndex = 0;
    const DRDressTask* _dressTask = nullptr;
};

struct UIBuyAccessoryData {
    static constexpr int IsHuman = 1;
    static constexpr int IsHouse = 2;

    int openType = IsHuman;
    int accessoryId = 0;
    /// 0 or less: free for a rewarded ad.
    int costDiamondCnt = 0;
    SpritePtr iconSprite;
    /// True when paid in diamonds, false for the ad.
    std::function<void(bool)> BuyFinishedAction;

    static UIBuyAccessoryData Human(int cost, int accessoryId, SpritePtr sprite, std::function<void(bool)> action) {
        return {IsHuman, accessoryId, cost, std::move(sprite), std::move(action)};
    }
    static UIBuyAccessoryData House(int cost, int accessoryId, SpritePtr sprite, std::function<void(bool)> action) {
        return {IsHouse, accessoryId, cost, std::move(sprite), std::move(action)};
    }
};

/// Form 401: one accessory for diamonds, or for an ad when it costs none. It grants nothing itself: the caller's
/// action sends the purchase.
class UIBuyAccessory : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void AfterScaleAnimation(const UserData& userData) override;

private:
    void OnClickBuyBtn();
    void OnClickAdBtn();
    void OnClickCloseBtn();
    void Obtained(bool byDiamonds);

    Ref<Node> _closeBtn;
    Ref<Node> _adBtn;
    Ref<Node> _buyBtn;
    Ref<Image> _iconImage;
    Ref<Text> _costText;
    Ref<Node> _btnDiamondRect;

    struct Shown {
        std::optional<UIBuyAccessoryData> data;
        bool breakClick = false;
    };
    PerOpening<Shown> _shown{this};
};

/// A list entry for one dress task, with its costs and rewards.
class UITaskBeautyItem : public Component {
public:
    struct RewardStruct {
        Ref<Node> BodyObj;
        Ref<Image> IconImage;
        Ref<Text> cntText;

        void Describe(Fields& fields);
    };

    void SetDataProvider(const DRDressTask* task, std::function<void(UITaskBeautyItem&)> clickCallBack);
    void RefreshView();
    const DRDressTask* GetData() const { return _data; }
    Ref<Node> GetCostIconTrans() const { return _costIconTrans; }

    void Describe(Fields& fields) override;

private:
    void OnClickGetBtn();

    Ref<Node> _costIconTrans;
    Ref<Node> _btnGetObj;
    Ref<Node> _btnGetGrayObj;
    Ref<Image> _iconImage;
    Ref<Text> _nameText;
    Ref<Node> _costGoodObj;
    Ref<Node> _costBackObj;
    Ref<Image> _costGoodIconImg;
    Ref<Text> _costGoodText;
    Ref<Text> _costText;
    Ref<Text> _costTextGray;
    Ref<Node> _expObj;
    Ref<Text> _expCntText;
    Ref<Node> _liveObj;
    Ref<Text> _liveCntText;
    std::vector<RewardStruct> _rewardItems;

    const DRDressTask* _data = nullptr;
    std::function<void(UITaskBeautyItem&)> _clickEvent;
};

/// A bubble of rewards that hides itself.
class UITaskBubbleTip : public Component {
public:
    struct Slot {
        Ref<Node> bodyObj;
        Ref<Image> iconSprite;
        Ref<Text> countText;

        void Describe(Fields& fields);
    };

    void ShowBubble(const std::vector<RewardItem>& rewards);
    /// Takes back every hide that was scheduled.
    void HideBubble();
    bool IsShowing() const;
    void OnClickClose();

    void Describe(Fields& fields) override;

private:
    float _padding = 70;
    float _spacing = 15;
    float _itemWidth = 100;
    float _autoHideTime = 3;
    Ref<Node> _rootObj;
    Ref<Node> _bgRect;
    std::vector<Slot> _uiRewardItems;
    Lifetime _hides{this};
};

/// Form 408: more tasks are on their way; a link leads to the game's store page.
class UITaskComingSoon : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnClickBtn();
    void OnLink(const std::string& linkId);

    /// Both close the dialog.
    Ref<Node> _closeBtn;
    Ref<Node> _okBtn;
    Ref<NewHyperlinkText> _hyperLinkText;
};

enum class ScoreRangeType { Down, Up };

/// The picture of one accessory of the beauty assets, which flies to a target and is given a score.
class AccessoryItem : public Component {
public:
    using Callback = std::function<void(int accessoryId, int score)>;

    const BeautyAccessoryConfig* Data() const { return _data; }

    void SetDataProvider(const BeautyAccessoryConfig& config);
    /// After `waitTime` seconds: a shine, the flight and the score. A second call takes the place of the first.
    void PlaySettle(Ref<Node> targetTrans, Callback callback, float waitTime, ScoreRangeType rangeType, float dampling);
    int RandomScore(ScoreRangeType rangeType) const;
    void RemoveTrail();
    void StopTween() { _seq.Kill(); }
    void TryReleaseImage();

    /// Fields: Icon, Shiny.
    void Describe(Fields& fields) override;

protected:
    void OnDestroy() override;

private:
    void Settle();
    void Fly();
    void Finish();

    Ref<Image> _icon;
    /// Its shine, which lights up before the flight.
    Ref<Graphic> _shiny;
    const BeautyAccessoryConfig* _data = nullptr;
    Ref<Node> _targetTransform;
    Callback _callback;
    Platform::Sequence _seq;
    Ref<Node> _trail;
    ScoreRangeType _scoreRangeType = ScoreRangeType::Down;
    float _dampling = 1;
    Lifetime _pending{this};
};

} // namespace GameLogic
