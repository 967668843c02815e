/*
 * Lists the story's chapters as cards in a scroll, where the current one can be played, finished
 * ones reviewed and a new one seen to unlock. UIStory clones one card for each table row and gives
 * it the row and two callbacks, through which the taps come back to the list. A card works out
 * from GTaskMgr whether it is finished, current or locked. When the opening data names a chapter
 * to unlock, the list scrolls to it and keeps a mask up until the card's animation ends. Each card
 * holds its background by path until Dispose releases it.
 */
#include "GameLogic/Story/UIStory.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideConfig.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/ScrollRect.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr auto ContinueCardBg = "tj_coming_bg";
constexpr float NavigateSeconds = 0.5f;
constexpr float UnlockHoldSeconds = 3;
constexpr float UnlockFadeSeconds = 0.3f;
/// Long enough for the clamped content to have settled.
constexpr int ElasticAgainFrames = 3;

} // namespace

// ---- A card ---------------------------------------------------------------------------------------------------------

void UIStoryItem::Describe(Fields& fields) {
    fields("reviewObj", _reviewObj)("playObj", _playObj)("playText", _playText)("playCanvasGroup", _playCanvasGroup);
    fields("lockObj", _lockObj)("unlockAnimObj", _unlockAnimObj)("unlockSkeleton", _unlockSkeleton);
    fields("unlockCanvasGroup", _unlockCanvasGroup)("partObj", _partObj)("partText", _partText);
    fields("bgRawImage", _bgRawImage)("sliderFillImg", _sliderFillImg)("percentText", _percentText);
    fields("titleText", _titleText);
    fields.Method("OnClickBgBtn", this, &UIStoryItem::OnClickBgBtn);
    fields.Method("OnClickPlayBtn", this, &UIStoryItem::OnClickPlayBtn);
    fields.Method("OnClickReviewBtn", this, &UIStoryItem::OnClickReviewBtn);
}

void UIStoryItem::SetDataProvider(const DRStory* row, Action actionPlay, Action actionReview) {
    _data = row;
    _actionPlay = std::move(actionPlay);
    _actionReview = std::move(actionReview);
    RefreshView();
}

// Hides the parts of all states and makes both groups opaque, which also undoes PrepareUnlock, and
// then shows the parts of one state.
void UIStoryItem::RefreshView() {
    if (_data && !_data->CardTitle.empty())
        _titleText->SetText(LocalizationSet::FormatStringByKey(_data->CardTitle));
    if (_data)
        _partText->SetText(LocalizationSet::FormatStringByKey("comm_part", _data->Id));
    for (const Ref<Node>& part : {_reviewObj, _playObj, _lockObj, _partObj, _unlockAnimObj})
        part->SetActive(false);
    _playCanvasGroup->SetAlpha(1);
    _unlockCanvasGroup->SetAlpha(1);
    if (!_data)
        return;
    _partObj->SetActive(true);
    // Finished is asked before current, so a chapter that is both gets the review card and not the
    // play button.
    if (GTaskMgr::IsFinishedChapter(_data->Id)) {
        SetBackground(_data->UnlockCardBg);
        _reviewObj->SetActive(true);
    } else if (_data->Id == GTaskMgr::GetCurChapterId()) {
        SetBackground(_data->UnlockCardBg);
        _playObj->SetActive(true);
        _playText->SetText(LocalizationSet::FormatStringByKey("comm_play"));
        const GTaskMgr::ChapterProgress progress = GTaskMgr::GetChapterTaskFinishPercent();
        _sliderFillImg->SetFillAmount(progress.Fraction());
        _percentText->SetText(fmt::format("{0}/{1}", progress.finishCnt, progress.totalCnt));
    } else {
        SetBackground(_data->LockCardBg);
        _lockObj->SetActive(true);
    }
}

// The path is noted because the release goes by name: a different picture frees the old one here,
// and Dispose frees the last.
void UIStoryItem::SetBackground(const std::string& path) {
    if (!_bgRawImagePath.empty() && _bgRawImagePath != path)
        ResourceHelper::ReleaseAssetByName(_bgRawImagePath);
    ResourceHelper::SetStoryImage(_bgRawImage, path, false);
    _bgRawImagePath = path;
}

// Has to follow SetDataProvider, whose refresh would hide the animation again. The play group
// starts transparent, and UnlockCo fades it in.
void UIStoryItem::PrepareUnlock() {
    _unlockAnimObj->SetActive(true);
    _unlockCanvasGroup->SetAlpha(1);
    _playCanvasGroup->SetAlpha(0);
    _playText->SetText(LocalizationSet::FormatStringByKey("plot/new_story"));
}

void UIStoryItem::SetContinue() {
    SetBackground(ContinueCardBg);
    for (const Ref<Node>& part : {_reviewObj, _playObj, _lockObj, _partObj, _unlockAnimObj})
        part->SetActive(false);
    _titleText->SetText(LocalizationSet::FormatStringByKey("comm_tobecon"));
}

void UIStoryItem::PlayUnlockAnim(float delay, std::function<void()> onComplete) {
    Coroutine::Start(_unlock, UnlockCo(delay, std::move(onComplete)));
}

// Runs the wait, the animation and two fades, one after the other. After a scroll the callback
// comes at about 0.5 + 3 + 0.3 + 0.3 = 4.1 seconds. The coroutine and the tweens both belong to
// _unlock, so that Dispose can stop them together.
Task<> UIStoryItem::UnlockCo(float delay, std::function<void()> onComplete) {
    if (delay > 0)
        co_await Delay(delay);
    _unlockSkeleton->Play("animation", false);
    co_await Delay(UnlockHoldSeconds);
    Tweens::Sequence(_unlock)
        .Append(Tweens::Fade(_unlockCanvasGroup, 0, UnlockFadeSeconds))
        .Append(Tweens::Fade(_playCanvasGroup, 1, UnlockFadeSeconds))
        .OnComplete([this, onComplete = std::move(onComplete)] {
            if (onComplete)
                onComplete();
            _unlockAnimObj->SetActive(false);
        });
}

float UIStoryItem::GetStoryItemHeight() const {
    return GetNode().Size().y;
}

// Stops the unlock first, so that no fade works on a card being taken down. The texture leaves the
// image before its asset is released, and the emptied path keeps a second call from releasing it
// twice.
void UIStoryItem::Dispose() {
    _unlock.Cancel();
    _data = nullptr;
    _actionPlay = {};
    _actionReview = {};
    if (_bgRawImage)
        _bgRawImage->SetTexture(nullptr);
    if (!_bgRawImagePath.empty())
        ResourceHelper::ReleaseAssetByName(_bgRawImagePath);
    _bgRawImagePath.clear();
}

void UIStoryItem::OnClickBgBtn() {
    if (!_data || GTaskMgr::IsFinishedChapter(_data->Id) || _data->Id == GTaskMgr::GetCurChapterId())
        return;
    SoundHelper::PlayIconClick();
    UiMgr::Toast(LocalizationSet::FormatStringByKey("story_locked_toast1"));
}

void UIStoryItem::OnClickPlayBtn() {
    SoundHelper::PlayIconClick();
    if (_actionPlay)
        _actionPlay(*this);
}

void UIStoryItem::OnClickReviewBtn() {
    SoundHelper::PlayIconClick();
    if (_actionReview)
        _actionReview(*this);
}

REGISTER_COMPONENT(UIStoryItem);

// ---- The list -------------------------------------------------------------------------------------------------------

void UIStory::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("topRect", _topRect)("storyItemScrollRect", _storyItemScrollRect)("storyItemScroll", _storyItemScroll);
    fields("canvasGroup", _canvasGroup);
    fields("storyTemplate", _storyTemplate)("unlockMask", _unlockMask);
    fields.Method("OnClickCloseBtn", this, &UIStory::OnClickCloseBtn);
}

void UIStory::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GTaskMgr::StoryLogOpen();
    _storyTemplate->GetNode().SetActive(false);
}

void UIStory::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // A close in the middle of an unlock cancels the animation whose callback hides the mask, so
    // each opening starts by hiding it.
    _unlockMask->SetActive(false);
    _storyItemScroll->SetVertical(true);
    if (const auto* data = DataAs<UIStoryOpenData>(userData)) {
        _shown->prepareUnlockId = data->ChapterId;
        _shown->onClickPlay = data->OnClickPlay;
    }
    RefreshView();
    GameEvent::AddEventListener(Events::NewUserGuideEnd, Opening(),
                                [this](const NewUserGuideData&) { _storyItemScroll->SetVertical(true); });
    GameEvent::AddEventListener(Events::UGUIFormOpen, Opening(), [this](EUIFormType form) { PageOnOpen(form); });
    GameEvent::AddEventListener(Events::UGUIFormClose, Opening(), [this](EUIFormType form) { PageOnClose(form); });
}

void UIStory::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    DisposeStoryItems();
}

void UIStory::RefreshView() {
    ShowCanvas();
    CreateItems();
}

void UIStory::HideCanvas() {
    UIExtension::ShowGroup(*_canvasGroup, false);
}

void UIStory::ShowCanvas() {
    UIExtension::ShowGroup(*_canvasGroup, true);
}

// The closing card is not in _storyItems, so the nodes are removed through the content's children
// and not through the list. The template must live outside the content, or it would be destroyed
// with them.
void UIStory::DisposeStoryItems() {
    for (const Ref<UIStoryItem>& item : _storyItems)
        if (item)
            item->Dispose();
    _storyItems.clear();
    for (const Ref<Node>& child : _storyItemScroll->Content()->Children())
        child->Destroy();
}

void UIStory::CreateItems() {
    DisposeStoryItems();
    Node& content = *_storyItemScroll->Content();
    content.SetAnchoredPosition({content.AnchoredPosition().x, 0});

    std::vector<const DRStory*> rows;
    for (const DRStory& row : TableMgr::Table().TbStory().DataList())
        rows.push_back(&row);
    // StoryContentMoveToCurrent reckons a card's place from its id, so the cards must stand in the
    // order of the ids.
    std::ranges::sort(rows, {}, &DRStory::Id);

    const auto makeCard = [&] {
        const Ref<Node> node = _storyTemplate->GetNode().Clone(content);
        node->SetActive(true);
        return node->GetComponent<UIStoryItem>();
    };
    int curId = 0;
    Ref<UIStoryItem> unlockItem;
    for (const DRStory* row : rows) {
        const Ref<UIStoryItem> item = makeCard();
        item->GetNode().SetName(std::to_string(row->Id));
        item->SetDataProvider(
            row, [this](UIStoryItem& card) { OnClickItemPlayHandler(card); },
            [this](UIStoryItem& card) { OnClickItemReviewHandler(card); });
        _storyItems.push_back(item);
        // For an unlock the list starts at the chapter before: with 4 to unlock, curId becomes 3
        // and card 4 is kept for the animation. Otherwise it starts at the current chapter.
        if (_shown->prepareUnlockId > 0) {
            if (row->Id == _shown->prepareUnlockId - 1)
                curId = row->Id;
            if (row->Id == _shown->prepareUnlockId) {
                item->PrepareUnlock();
                unlockItem = item;
            }
        } else if (curId == 0 && row->Id == GTaskMgr::GetCurChapterId()) {
            curId = row->Id;
        }
    }
    makeCard()->SetContinue();

    StoryContentMoveToCurrent(curId);
    if (unlockItem)
        PlayUnlockAnim(*unlockItem, curId != unlockItem->GetData()->Id);
}

// Moves the content by id - 1 card heights, so the ids are taken to run from 1 without gaps: with
// cards 400 high, chapter 3 gives 800.
void UIStory::StoryContentMoveToCurrent(int chapterId) {
    Node& content = *_storyItemScroll->Content();
    // The cards were added just now, and the limits of the scroll need the new content height.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // Clamped holds a target outside the list at its edge, such as the minus one height that id 0
    // gives when no row matched; elastic movement would spring back in view.
    _storyItemScroll->SetMovement(ScrollMovement::Clamped);
    // Measured from the top of the list, where the content rests.
    content.SetAnchoredPosition(
        {content.AnchoredPosition().x, _storyTemplate->GetStoryItemHeight() * static_cast<float>(chapterId - 1)});
    MainThreadDispatcher::Enqueue([this] { _storyItemScroll->SetMovement(ScrollMovement::Elastic); },
                                  ElasticAgainFrames, Opening());
}

void UIStory::PlayUnlockAnim(UIStoryItem& item, bool navigate) {
    _unlockMask->SetActive(true);
    // Used up here, so a rebuild in the same opening would go to the current chapter instead of
    // unlocking again.
    _shown->prepareUnlockId = 0;
    float delay = 0;
    if (navigate) {
        const float height = _storyTemplate->GetStoryItemHeight();
        Tweens::AnchorPosY(_storyItemScroll->Content(), height * static_cast<float>(item.GetData()->Id - 1),
                           NavigateSeconds);
        // The card waits as long as the scroll lasts and so starts its animation in place.
        delay = NavigateSeconds;
    }
    item.PlayUnlockAnim(delay, [mask = _unlockMask] { mask->SetActive(false); });
}

void UIStory::Leave() {
    // Copied out before Close, so that the action does not depend on what the closing does with
    // this opening's data.
    const std::function<void()> play = _shown->onClickPlay;
    Close();
    if (play)
        play();
}

void UIStory::OnClickItemPlayHandler(UIStoryItem&) {
    Leave();
}

// Takes the same way out as the play button, so the action given at the opening runs here as well.
void UIStory::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    Leave();
}

void UIStory::OnClickItemReviewHandler(UIStoryItem& item) {
    // The flag blocks a second tap until the review has opened; PageOnOpen clears it.
    if (_shown->bViewIsBusy || !item.GetData())
        return;
    _shown->selectStoryItem = item;
    _shown->bViewIsBusy = true;
    UIExtension::OpenUIForm(EUIFormType::UIStoryReview, item.GetData()->Id);
}

// The list is hidden when the review reports itself open and not at the tap, so it stays in view
// until then.
void UIStory::PageOnOpen(EUIFormType formType) {
    if (formType != EUIFormType::UIStoryReview)
        return;
    _shown->bViewIsBusy = false;
    HideCanvas();
}

void UIStory::PageOnClose(EUIFormType formType) {
    if (formType == EUIFormType::UIStoryReview)
        ShowCanvas();
}

REGISTER_COMPONENT(UIStory);

} // namespace GameLogic
