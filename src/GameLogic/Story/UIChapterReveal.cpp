/*
 * Holds the two forms around a finished chapter. The review puts a chosen chapter's models in the
 * home with the main screen hidden, steps aside while a dressing screen is open and brings back
 * the current chapter when its close button is tapped. The congratulation plays its entry and, on
 * a tap, hands over to the human or the house reveal. Both hide the main screen, so the code that
 * ends them, the review's close button and the reveal's finish callback, has to show it again.
 */
#include "GameLogic/Dressing/DressUp/DressFormData.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/GameTask/HomeModels.h"
#include "GameLogic/Dressing/House/HouseDataHelper.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Story/UIStory.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

void ShowCurrentChapterAtHome() {
    HomeModels::ShowChapter(GTaskMgr::GetCurChapterId());
}

} // namespace

// ---- The review -----------------------------------------------------------------------------------------------------

void UIStoryReview::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("humanDressBtn", _humanDressBtn)("houseDressBtn", _houseDressBtn)("canvasGroup", _canvasGroup);
    fields.Method("OnClickCloseBtn", this, &UIStoryReview::OnClickCloseBtn);
    fields.Method("OnClickHumanDressBtn", this, &UIStoryReview::OnClickHumanDressBtn);
    fields.Method("OnClickHouseDressBtn", this, &UIStoryReview::OnClickHouseDressBtn);
}

void UIStoryReview::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const int* chapterId = DataAs<int>(userData);
    // Without a chapter id the form closes before it touches the models or the main screen, so
    // nothing is left to restore.
    if (!chapterId) {
        Close();
        return;
    }
    *_reviewChapterId = *chapterId;
    RefreshView();
}

void UIStoryReview::RefreshView() {
    ShowCanvas();
    UiMgr::SetUIMainVisible(false);
    HomeModels::ShowChapter(*_reviewChapterId);
    _humanDressBtn->SetActive(HumanDataHelper::CanEditHumanDress(*_reviewChapterId));
    _houseDressBtn->SetActive(HouseDataHelper::CanEditHouseDress(*_reviewChapterId));
}

// Only the canvas group is hidden; the form stays open, so that OnCloseDressUI can bring it back.
void UIStoryReview::HideCanvas() {
    UIExtension::ShowGroup(*_canvasGroup, false);
}

void UIStoryReview::ShowCanvas() {
    UIExtension::ShowGroup(*_canvasGroup, true);
}

// Callback of both dressing screens. The id is ignored, because the review still shows the chapter
// it was opened with.
void UIStoryReview::OnCloseDressUI(int) {
    ShowCanvas();
}

// Undoes what RefreshView did to the home and the main screen before the form goes.
void UIStoryReview::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    ShowCurrentChapterAtHome();
    UiMgr::SetUIMainVisible(true);
    Close();
}

void UIStoryReview::OnClickHumanDressBtn() {
    SoundHelper::PlayIconClick();
    // Hidden only for a dressing screen that opens: without one, the review would be left blank.
    if (UIExtension::OpenUIForm(
            EUIFormType::UIHumanDress,
            UIHumanDressData::HumanStoryMode(*_reviewChapterId, [this](int id) { OnCloseDressUI(id); })))
        HideCanvas();
}

void UIStoryReview::OnClickHouseDressBtn() {
    SoundHelper::PlayIconClick();
    // Hidden only for a dressing screen that opens: without one, the review would be left blank.
    if (UIExtension::OpenUIForm(
            EUIFormType::UIHouseDress,
            UIHouseDressData::HouseStoryMode(*_reviewChapterId, [this](int id) { OnCloseDressUI(id); })))
        HideCanvas();
}

REGISTER_COMPONENT(UIStoryReview);

// ---- The chapter's congratulation -----------------------------------------------------------------------------------

void UIChapterReveal::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("anim", _anim);
    fields.Method("OnClickBodyBtn", this, &UIChapterReveal::OnClickBodyBtn);
}

// Notes each part's own sorting order before any depth is added to it; ResetOrderLayer counts from
// these values.
void UIChapterReveal::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    for (const Ref<Renderer>& renderer : _anim->GetComponentsInChildren<Renderer>(Inactive::Include))
        _renderers.emplace_back(renderer, renderer->SortingOrder());
    for (const Ref<Platform::Canvas>& canvas : _anim->GetComponentsInChildren<Platform::Canvas>(Inactive::Include))
        _canvases.emplace_back(canvas, canvas->SortingOrder());
}

void UIChapterReveal::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    UGuiForm::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    ResetOrderLayer();
}

// Adds the form's depth to the stored order and not to the present one, so that repeated depth
// changes do not pile up: an own order of 3 becomes 103 at depth 100 and 203 at depth 200, not
// 303. Parts that no longer exist are passed over.
void UIChapterReveal::ResetOrderLayer() {
    const int order = Depth();
    for (const auto& [renderer, own] : _renderers)
        if (renderer)
            renderer->SetSortingOrder(order + own);
    for (const auto& [canvas, own] : _canvases)
        if (canvas)
            canvas->SetSortingOrder(order + own);
}

void UIChapterReveal::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    SoundHelper::PlaySound("audio_well_done");
    if (const Ref<Animator> animator = _anim->GetComponent<Animator>())
        animator->Play("EnterAnim");
}

void UIChapterReveal::OnClickBodyBtn() {
    SoundHelper::PlayIconClick();
    OpenReveal();
    Close();
}

void UIChapterReveal::OpenReveal() {
    const DRDressTaskChapter* chapter = GTaskMgr::GetChapter(GTaskMgr::GetCurChapterId());
    // Checked before the main screen is hidden, since no finish callback would follow to show it
    // again.
    if (!chapter)
        return;
    UiMgr::SetUIMainVisible(false);
    // Captures nothing of the form, which OnClickBodyBtn closes while the reveal still has to
    // finish.
    const auto onFinish = [] {
        UiMgr::SetUIMainVisible(true);
        GTaskMgr::ChapterRevealEnd();
    };
    // Any chapter type other than Human takes the house reveal.
    const bool isHuman = chapter->ChapterType == EDressChapterType::Human;
    const EUIFormType reveal = isHuman ? EUIFormType::UIHumanReveal : EUIFormType::UIHouseReveal;
    // A game without that reveal screen goes on to the end of the chapter rather than stay in the reveal for ever.
    if (!UIExtension::FindRow(reveal))
        onFinish();
    else if (isHuman)
        UIExtension::OpenUIForm(reveal, UIHumanRevealData::GetData(onFinish));
    else
        UIExtension::OpenUIForm(reveal, UIHouseRevealData::GetData(onFinish));
}

REGISTER_COMPONENT(UIChapterReveal);

} // namespace GameLogic
