#include "GameLogic/Dressing/DressUp/UIReveal.h"

#include "GameLogic/Anim/SkeletonWrappers.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Timer.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

/// The burst of hearts of chapter 1's change, and how long it stays.
constexpr std::string_view ChangeEffect = "effect_dressup_end";
constexpr float ChangeEffectSeconds = 1.5f;

/// The flash that hides the room's jump to its first look, and the pop of a tag or ribbon.
constexpr float FlashSeconds = 0.35f;
constexpr float PopSeconds = 0.3f;

void Pop(const Ref<Node>& node) {
    node->SetActive(true);
    node->SetLocalScale(Vec2(0.4f));
    Tweens::Scale(node, 1, PopSeconds).SetEase(Ease::OutBack);
}

Ref<HouseRender> House() {
    const Ref<HouseRenderMgr> mgr = HouseRenderMgr::Instance();
    return mgr ? mgr->HouseRender : Ref<HouseRender>();
}

void ShowHuman(bool show) {
    if (const Ref<HumanRenderMgr> mgr = HumanRenderMgr::Instance())
        mgr->SetRenderVisible(show);
}

void ResetHousePosition() {
    if (const Ref<HouseRenderMgr> mgr = HouseRenderMgr::Instance())
        mgr->ResetRenderPosition();
}

} // namespace

// ---- What both share ------------------------------------------------------------------------------------------------

void UIRevealBase::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("bling", bling)("coverPoint", coverPoint)("lookPoint", lookPoint)("defaultShowDuration",
                                                                             defaultShowDuration);
    fields("waitDuration", waitDuration)("currentShowDuration", currentShowDuration);
}

Ref<HumanRender> UIRevealBase::Human() {
    const Ref<HumanRenderMgr> mgr = HumanRenderMgr::Instance();
    return mgr ? mgr->HumanRender() : Ref<HumanRender>();
}

void UIRevealBase::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const Ref<HumanRender> human = Human();
    _follower.Reset(human ? human->GetPositionTransform("trunk") : Ref<Node>());
    _headFollower.Reset(human ? human->GetPositionTransform("hair") : Ref<Node>());
    if (lookPoint) {
        lookPoint->SetActive(false);
        for (const std::string_view look : {"Before", "After"})
            lookPoint->Find(look)->SetActive(false);
    }
}

void UIRevealBase::Update() {
    // The cover, the sparkle and the tag stay on the character, wherever the house has put it.
    if (coverPoint && IsOpen())
        _follower.Update(*coverPoint, *coverPoint);
    // The tag stands upright over the head, however it leans.
    if (lookPoint && IsOpen()) {
        _headFollower.Update(*lookPoint, *lookPoint);
        lookPoint->SetLocalRotation(0);
    }
}

void UIRevealBase::TagTheLook(bool current) {
    if (!lookPoint)
        return;
    lookPoint->SetActive(true);
    lookPoint->Find(current ? "Before" : "After")->SetActive(false);
    Pop(lookPoint->Find(current ? "After" : "Before"));
}

Task<> UIRevealBase::CoverTheChange(Ref<UISkeletonAnimation> cover) {
    if (!Human())
        co_return;
    cover->GetNode().SetActive(true);
    co_await Delay(cover->Play("show", false, 1, false) + waitDuration);
    // Under the cover the character puts on what it wears now.
    const Ref<HumanRender> human = Human();
    if (human)
        human->Render(true);
    co_await Delay(cover->Play("end", false, 1, false));
    cover->GetNode().SetActive(false);
    if (!human)
        co_return;
    SoundHelper::PlayReveal();
    bling->SetActive(true);
    TagTheLook(true);
}

void UIRevealBase::RevealEnd() {
    // The close ends the sequence that calls this; the callback is taken first, and runs once the form has closed.
    std::function<void()> onFinish = std::exchange(_shown->onFinish, {});
    Close();
    if (onFinish)
        onFinish();
}

// ---- Form 414 -------------------------------------------------------------------------------------------------------

void UIHumanReveal::Describe(Fields& fields) {
    UIRevealBase::Describe(fields);
    fields("fadeImg", _fadeImg)("revealSkeletonAnim", _revealSkeletonAnim)("fadeDuration", fadeDuration);
}

void UIHumanReveal::OnOpen(const UserData& userData) {
    UIRevealBase::OnOpen(userData);
    const auto* data = DataAs<UIHumanRevealData>(userData);
    if (!data) {
        Close();
        return;
    }
    SetFinish(data->OnFinishedAction);
    ResetHousePosition();
    StartRoleReveal();
}

void UIHumanReveal::StartRoleReveal() {
    bling->SetActive(false);
    SetFade(0, 0);
    _revealSkeletonAnim->GetNode().SetActive(false);
    _sequence.Stop();
    _sequence = Coroutine::Start(Opening(), PlayRevealAnimation());
}

void UIHumanReveal::SetFade(float alpha, float seconds) {
    Tweens::Kill(_fadeImg);
    if (seconds > 0) {
        Tweens::Fade(_fadeImg, alpha, seconds);
        return;
    }
    _fadeImg->SetColor(_fadeImg->Color().WithAlpha(alpha));
}

Task<> UIHumanReveal::PlayRevealAnimation() {
    // Without a character there is nothing to reveal: the chapter goes on rather than wait here for ever.
    if (!Human()) {
        RevealEnd();
        co_return;
    }
    SetFade(1, fadeDuration);
    co_await Delay(fadeDuration);
    if (const Ref<HumanRender> human = Human()) {
        human->ShowDefaultRender();
        TagTheLook(false);
    }
    SetFade(0, fadeDuration);
    co_await Delay(fadeDuration);
    co_await Delay(defaultShowDuration);
    co_await CoverTheChange(_revealSkeletonAnim);
    co_await Delay(currentShowDuration);
    RevealEnd();
}

REGISTER_COMPONENT(UIHumanReveal);

// ---- Form 412 -------------------------------------------------------------------------------------------------------

void UIHouseReveal::Describe(Fields& fields) {
    UIRevealBase::Describe(fields);
    fields("roleRevealRoot", _roleRevealRoot)("roleRevealSkeletonAnim", _roleRevealSkeletonAnim);
    fields("roomBefore", _roomBefore)("roomPhoto", _roomPhoto)("roomAfter", _roomAfter)("flash", _flash);
}

bool UIHouseReveal::NeedOtherReveal() {
    const int chapterId = GTaskMgr::GetCurChapterId();
    const auto& humanTasks = TableMgr::Table().TbDressTaskHuman();
    for (const DRDressTask& task : TableMgr::Table().TbDressTask().DataList())
        if (task.ChapterId == chapterId && task.TaskType == EDressTaskType::Human &&
            humanTasks.GetOrDefault(task.TaskExtend))
            return true;
    return false;
}

void UIHouseReveal::OnOpen(const UserData& userData) {
    UIRevealBase::OnOpen(userData);
    const auto* data = DataAs<UIHouseRevealData>(userData);
    if (!data) {
        Close();
        return;
    }
    SetFinish(data->OnFinishedAction);
    ResetHousePosition();
    ShowHuman(false);
    _roleRevealRoot->SetActive(false);
    bling->SetActive(false);
    _roomBefore->SetActive(false);
    _roomAfter->SetActive(false);
    Tweens::Kill(_flash);
    _flash->SetColor(_flash->Color().WithAlpha(0));
    // The room and the character play to their end even when the form is closed sooner; a new opening starts over.
    _reveal.Stop();
    _reveal = Coroutine::Start(this, StartHouseReveal());
}

Task<> UIHouseReveal::StartHouseReveal() {
    bool shown = false;
    const bool firstChapter = GTaskMgr::GetCurChapterId() == 1;
    const bool characterFollows = Human() && (firstChapter || NeedOtherReveal());
    // A step whose render is missing is left out; with nothing at all to show, the chapter goes on at once.
    if (const Ref<HouseRender> house = House()) {
        shown = true;
        FrameTheRoom(*house);
        co_await house->PlayRevealAnimation();
        RoomMended(characterFollows);
    }
    if (Human()) {
        if (firstChapter) {
            shown = true;
            co_await PoorReveal();
        } else if (NeedOtherReveal()) {
            shown = true;
            co_await RoleReveal();
        }
    }
    if (shown)
        co_await Delay(currentShowDuration);
    RevealEnd();
}

void UIHouseReveal::FrameTheRoom(const HouseRender& house) {
    // The first look holds until the first step begins, and the steps after it mend the room.
    const std::vector<HouseRevealConfig>& configs = house.revealConfigs;
    const float firstLook = configs.empty() ? 0 : std::max(configs.front().waitTime, 0.0f);
    float steps = 0;
    for (std::size_t i = 1; i < configs.size(); ++i)
        steps += std::max(configs[i].waitTime, 0.0f);
    // The room jumps to its first look under a cream flash, as a photograph of it is taken out.
    Tweens::Kill(_flash);
    _flash->SetColor(_flash->Color().WithAlpha(1));
    Tweens::Fade(_flash, 0, FlashSeconds).SetEase(Ease::InQuad);
    if (house.EffectRoot)
        house.EffectRoot->SetActive(false);
    _roomBefore->SetActive(true);
    Tweens::Kill(_roomPhoto);
    _roomPhoto->SetAlpha(1);
    Tweens::Fade(_roomPhoto, 0, std::max(steps, FlashSeconds)).SetDelay(firstLook).SetEase(Ease::InSine);
    // "Before" names the first look alone, and goes as the first piece of it is mended.
    const Ref<Node> ribbon = _roomBefore->Find("Ribbon");
    Tweens::Kill(ribbon);
    Pop(ribbon);
    Tweens::Scale(ribbon, 0, PopSeconds)
        .SetDelay(std::max(firstLook, PopSeconds))
        .SetEase(Ease::InBack)
        .OnComplete([ribbon] { ribbon->SetActive(false); });
}

void UIHouseReveal::RoomMended(bool characterFollows) {
    ShowRoomEffects();
    if (!IsOpen())
        return;
    _roomBefore->SetActive(false);
    if (!characterFollows)
        Pop(_roomAfter);
}

void UIHouseReveal::ShowRoomEffects() {
    if (const Ref<HouseRender> house = House(); house && house->EffectRoot)
        house->EffectRoot->SetActive(true);
}

Task<> UIHouseReveal::PoorReveal() {
    ShowHuman(true);
    Ref<HumanRender> human = Human();
    human->ShowDefaultRender();
    TagTheLook(false);
    co_await Delay(defaultShowDuration);
    if (!(human = Human()))
        co_return;
    const std::vector<int> defaults = human->DRHumanModel() ? human->DRHumanModel()->DefaultSkins : std::vector<int>();
    const std::string idle = human->GetIdleAnimName(defaults);
    // The clip ends in the current look; a character without it changes at once.
    human->PlayChangeAnimation(idle, [human] {
        if (human)
            human->ShowCurrentRender();
    });
    co_await Delay(human->GetAnimationDuration(idle + std::string(HumanRender::ChangeSuffix)));
    if (!(human = Human()))
        co_return;
    TagTheLook(true);
    // The effect takes itself away, even when the form closes before it has played.
    if (const Ref<Node> effect = ResourceHelper::LoadPrefab(ChangeEffect, human->GetPositionTransform(""), true, true))
        Timer::After(effect, ChangeEffectSeconds, [effect] { effect->Destroy(); });
    SoundHelper::PlayReveal();
    co_await Delay(ChangeEffectSeconds);
}

Task<> UIHouseReveal::RoleReveal() {
    _roleRevealRoot->SetActive(true);
    _roleRevealSkeletonAnim->GetNode().SetActive(false);
    ShowHuman(true);
    Human()->ShowDefaultRender();
    TagTheLook(false);
    co_await Delay(defaultShowDuration);
    co_await CoverTheChange(_roleRevealSkeletonAnim);
}

void UIHouseReveal::OnClose(bool isShutdown, const UserData& userData) {
    UIRevealBase::OnClose(isShutdown, userData);
    ShowHuman(true);
    ShowRoomEffects();
}

REGISTER_COMPONENT(UIHouseReveal);

} // namespace GameLogic
