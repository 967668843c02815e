#pragma once

#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameProto/GenConfig/TbStory.h"

namespace Platform {
class Image;
class Renderer;
class RawImage;
class ScrollRect;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

struct UIStoryOpenData {
    /// Its card plays the unlock; 0 or less for none.
    int ChapterId = 0;
    /// Runs when the list is left by its play or close button.
    std::function<void()> OnClickPlay;
};

/// A chapter's card: finished ones offer a review, the current one its progress and play, later ones a lock. The card
/// after the last says that the story goes on.
class UIStoryItem : public Component {
public:
    using Action = std::function<void(UIStoryItem&)>;

    void SetDataProvider(const DRStory* row, Action actionPlay, Action actionReview);
    void RefreshView();
    void PrepareUnlock();
    void SetContinue();
    /// Plays the unlock after `delay` seconds, then runs `onComplete`.
    void PlayUnlockAnim(float delay, std::function<void()> onComplete);
    float GetStoryItemHeight() const;
    void Dispose();
    const DRStory* GetData() const { return _data; }

    /// Fields: the layout objects, and the methods OnClickBgBtn, OnClickPlayBtn, OnClickReviewBtn.
    void Describe(Fields& fields) override;

private:
    Task<> UnlockCo(float delay, std::function<void()> onComplete);
    void SetBackground(const std::string& path);
    void OnClickBgBtn();
    void OnClickPlayBtn();
    void OnClickReviewBtn();

    Ref<Node> _reviewObj;
    Ref<Node> _playObj;
    Ref<Text> _playText;
    Ref<CanvasGroup> _playCanvasGroup;
    Ref<Node> _lockObj;
    Ref<Node> _unlockAnimObj;
    Ref<SkeletonAnimation> _unlockSkeleton;
    Ref<CanvasGroup> _unlockCanvasGroup;
    Ref<Node> _partObj;
    Ref<Text> _partText;
    Ref<RawImage> _bgRawImage;
    Ref<Image> _sliderFillImg;
    Ref<Text> _percentText;
    Ref<Text> _titleText;

    const DRStory* _data = nullptr;
    Action _actionPlay;
    Action _actionReview;
    std::string _bgRawImagePath;
    Lifetime _unlock{this};
};

/// Form 409: the chapters as cards, with the newly opened one unlocking.
class UIStory : public UGuiForm {
public:
    void Describe(Fields& fields) override;

    void RefreshView();
    void HideCanvas();
    void ShowCanvas();

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void CreateItems();
    void StoryContentMoveToCurrent(int chapterId);
    void PlayUnlockAnim(UIStoryItem& item, bool navigate);
    void OnClickItemPlayHandler(UIStoryItem& item);
    void OnClickItemReviewHandler(UIStoryItem& item);
    void OnClickCloseBtn();
    void PageOnOpen(EUIFormType formType);
    void PageOnClose(EUIFormType formType);
    void DisposeStoryItems();
    void Leave();

    Ref<Node> _topRect;
    Ref<Node> _storyItemScrollRect;
    Ref<Platform::ScrollRect> _storyItemScroll;
    Ref<Platform::CanvasGroup> _canvasGroup;
    Ref<UIStoryItem> _storyTemplate;
    Ref<Node> _unlockMask;

    struct Shown {
        Ref<UIStoryItem> selectStoryItem;
        bool bViewIsBusy = false;
        int prepareUnlockId = 0;
        std::function<void()> onClickPlay;
    };
    PerOpening<Shown> _shown{this};
    std::vector<Ref<UIStoryItem>> _storyItems;
};

/// Form 410: a finished chapter's character and house at home, with a way into dressing them again.
class UIStoryReview : public UGuiForm {
public:
    void Describe(Fields& fields) override;

    void RefreshView();
    void HideCanvas();
    void ShowCanvas();
    void OnCloseDressUI(int chapterId);

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnClickCloseBtn();
    void OnClickHumanDressBtn();
    void OnClickHouseDressBtn();

    Ref<Node> _humanDressBtn;
    Ref<Node> _houseDressBtn;
    Ref<Platform::CanvasGroup> _canvasGroup;
    /// The chapter that this opening shows.
    PerOpening<int> _reviewChapterId{this};
};

/// Form 415: the congratulation that every task of the chapter is done. A tap goes on to the reveal.
class UIChapterReveal : public UGuiForm {
public:
    void Describe(Fields& fields) override;

    void OpenReveal();
    void ResetOrderLayer();

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

private:
    void OnClickBodyBtn();

    Ref<Node> _anim;
    /// What under the timeline keeps an order of its own, with that order.
    std::vector<std::pair<Ref<Platform::Renderer>, int>> _renderers;
    std::vector<std::pair<Ref<Platform::Canvas>, int>> _canvases;
};

} // namespace GameLogic
