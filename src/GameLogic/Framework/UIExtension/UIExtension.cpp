/*
 * Opens, finds and closes forms by type, taking the asset, the group and the rules of each from
 * its row in the form table. An opening passes the network check, then the single-instance check,
 * then the queue for mutex forms, and only then starts decoding what the form will show and
 * reaches the form manager. A queued form comes back through the same path when the queue is
 * served. Two components tie this to the rest: one serves the queue after an abandoned opening,
 * the other ends answered claims once the screen has settled. The remaining functions fade, slide
 * and scroll interface parts.
 */
#include "GameLogic/Framework/UIExtension/UIExtension.h"

#include "GameLogic/Data/Wiring.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDRUIForm.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/ScrollRect.h"
#include "Platform/Ui/Slider.h"

namespace GameLogic {
namespace {

constexpr int FormPriority = 50;

// An empty group name means the group of the row. The result is null without a row or a group, so
// callers need not tell these from a form that is not open.
Ref<UIFormLogic> FindOpen(EUIFormType uiFormId, std::string_view uiGroupName) {
    const DRUIForm* row = UIExtension::FindRow(uiFormId);
    if (!row)
        return {};
    const Ref<UIGroup> group = GameModule::UI().GetUIGroup(uiGroupName.empty() ? row->UIGroupName : uiGroupName);
    return group ? group->GetUIForm(row->AssetName) : nullptr;
}

template <class T>
Task<> Glide(Ref<T> target, float (T::*get)() const, void (T::*set)(float), float to, float duration) {
    const float from = (*target.*get)();
    // The first step already counts one frame. From 0 to 1 over 1 second with frames of 0.25 the
    // values are 0.25, 0.5 and 0.75, and the last set below gives exactly 1. A duration no longer
    // than one frame goes straight to the end value. The target must exist at the start but may
    // vanish between frames, which ends the loop.
    for (float time = Time::Delta(); time < duration && target; time += Time::Delta()) {
        (*target.*set)(Lerp(from, to, time / duration));
        co_await NextFrame();
    }
    if (target)
        (*target.*set)(to);
}

// Content and child are both measured in the scroller's own space, so that their positions can be
// subtracted from each other.
Vec2 PositionIn(const ScrollRect& scroller, const Node& node) {
    return scroller.GetNode().WorldToLocal(node.Position());
}

/// Sits beside the form manager, and moves the queue on when an opening comes to nothing.
class FormQueueServer : public Component {
    void OnAwake() override { GetComponent<UIComponent>()->openAbandoned.Connect(this, UIExtension::ServeQueue); }
};

REGISTER_COMPONENT(FormQueueServer);

/// Sits beside the form manager too, and keeps a claim under way after its reply until what the reply opened has
/// taken the screen, with every tap held meanwhile: the second click of a double click then finds the reward, the
/// dialog or the failure that the first led to, or, when it led to none, the claim ended; never the button again, nor
/// what a dialog that closed on the reply uncovered. The one guard of every button that pays. A claim that the game
/// sent by itself holds no tap: the player, who asked for nothing, may go on.
class ClaimSettler : public Component {
    void OnAwake() override {
        NetworkManager::HoldAnsweredClaims(true, &EventSystem::IsHandlingInput);
        EventSystem::HoldTapsWhile(&NetworkManager::IsSettlingClaims);
    }
    void OnDestroy() override {
        // Both hooks are undone here, so that no tap or answered claim goes on waiting for a
        // component that no longer checks the screen.
        EventSystem::HoldTapsWhile({});
        NetworkManager::HoldAnsweredClaims(false);
    }
    void LateUpdate() override {
        // Checked again and again rather than once on the reply, because a form that the reply
        // opened needs further frames to load and finish opening.
        if (UIExtension::IsScreenSettled())
            NetworkManager::SettleClaims();
    }
};

REGISTER_COMPONENT(ClaimSettler);

/// What the forms have registered to be prepared ahead of their openings.
struct Preparations {
    std::map<EUIFormType, UIExtension::SpriteList> tableSprites;
    std::map<EUIFormType, UIExtension::OpeningDecoder> decoders;
    // A form may have several sounds, but one sprite list and one decoder.
    std::multimap<EUIFormType, std::string> sounds;
};

PerRun<Preparations> preparations;

// Lookups and registrations both pass through here, so the wiring has been asked for before any of
// the maps is read.
Preparations& Prepared() {
    Wiring::EnsureWired();
    return *preparations;
}

std::map<EUIFormType, UIExtension::SpriteList>& TableSpriteLists() {
    return Prepared().tableSprites;
}

std::map<EUIFormType, UIExtension::OpeningDecoder>& OpeningDecoders() {
    return Prepared().decoders;
}

std::multimap<EUIFormType, std::string>& OpeningSounds() {
    return Prepared().sounds;
}

} // namespace

const DRUIForm* UIExtension::FindRow(EUIFormType uiFormType) {
    return TableMgr::IsInit() ? TableMgr::Table().TbDRUIForm().GetOrDefault(uiFormType) : nullptr;
}

bool UIExtension::CanBeShown(EUIFormType uiFormType) {
    const DRUIForm* row = FindRow(uiFormType);
    // A row alone is not enough: its asset must also have a template.
    return row && Templates::Exists(row->AssetName);
}

std::optional<int> UIExtension::OpenUIForm(EUIFormType uiFormType, UserData userData, bool isEnQueue,
                                           bool jumpTheQueue) {
    // The tip goes straight to `BeginOpenUIForm`, so its own row is not checked against the
    // network. The caller gets the tip's result, and the data meant for the form it asked for is
    // dropped.
    if (const DRUIForm* row = FindRow(uiFormType); row && row->IsNeedNetWork && NetworkManager::IsNetNotReachable())
        return BeginOpenUIForm(EUIFormType::UINoNetWorkTip);
    return BeginOpenUIForm(uiFormType, std::move(userData), isEnQueue, jumpTheQueue);
}

std::optional<int> UIExtension::BeginOpenUIForm(EUIFormType uiFormType, UserData userData, bool isEnQueue,
                                                bool jumpTheQueue) {
    const DRUIForm* row = FindRow(uiFormType);
    if (!row)
        return std::nullopt;
    UIComponent& ui = GameModule::UI();
    const int uiType = static_cast<int>(uiFormType);
    // Before the queue: a second tap on what opens a single-instance dialog must not queue a copy to follow it.
    if (!row->AllowMultiInstance && (ui.IsLoadingUIForm(row->AssetName) || ui.HasUIForm(row->AssetName)))
        return std::nullopt;
    // A caller that passes `isEnQueue` as false opens a mutex form even over another one.
    if (row->Mutex && isEnQueue && HasMutexUI()) {
        auto& queue = ui.CacheUIInfo();
        // A single-instance type that already waits keeps its place and its first data: the new
        // data is dropped and `jumpTheQueue` does not move it, yet the caller still gets `Queued`.
        if (row->AllowMultiInstance || !ui.GetUIInfoFromCache(uiType))
            queue.insert(jumpTheQueue ? queue.begin() : queue.end(), {uiType, std::move(userData)});
        return Queued;
    }
    // Beside its template's sprites, which the opening starts decoding, those that its tables name.
    WarmUp::DecodeSoon(TableSprites(uiFormType));
    // The decoder has to see the data before the opening below moves it away. A form that went
    // into the queue returned earlier, so its preparation starts only when it is served.
    if (const auto decoder = OpeningDecoders().find(uiFormType); decoder != OpeningDecoders().end())
        decoder->second(userData);
    PrepareOpeningSounds(uiFormType);
    return ui.OpenUIForm(row->AssetName, row->UIGroupName, FormPriority, row->PauseCoveredUIForm, std::move(userData),
                         uiType);
}

void UIExtension::BuildAhead(EUIFormType uiFormType) {
    // The check also guarantees the row that is dereferenced next.
    if (CanBeShown(uiFormType)) {
        const DRUIForm& row = *FindRow(uiFormType);
        GameModule::UI().BuildAhead(row.AssetName, row.UIGroupName);
    }
}

void UIExtension::ShowGroup(CanvasGroup& group, bool shown) {
    group.SetAlpha(shown ? 1 : 0);
    group.SetInteractable(shown);
    group.SetBlocksRaycasts(shown);
}

bool UIExtension::HasMutexUI() {
    return std::ranges::any_of(GameModule::UI().ShowedUIInfo(), [](const SingleUIInfo& info) {
        // An entry whose type has no row does not count as a mutex form.
        const DRUIForm* row = FindRow(static_cast<EUIFormType>(info.uiType));
        return row && row->Mutex;
    });
}

bool UIExtension::IsScreenSettled() {
    const UIComponent& ui = GameModule::UI();
    return ui.GetAllLoadingUIFormSerialIds().empty() &&
           std::ranges::all_of(ui.GetAllLoadedUIForms(), [](const Ref<UIFormLogic>& logic) {
               const Ref<UGuiForm> form = logic.As<UGuiForm>();
               // A form that is not a `UGuiForm` has no opening to wait for here and counts as
               // settled, as does one that is leaving.
               return !form || form->HasFinishedOpening() || form->IsLeaving();
           });
}

void UIExtension::ServeQueue() {
    auto& queue = GameModule::UI().CacheUIInfo();
    if (queue.empty() || HasMutexUI())
        return;
    // The head leaves the queue before it opens, so whatever the opening does to the queue finds
    // it gone. Passing false for `isEnQueue` keeps it from being queued again. One call serves at
    // most one form.
    SingleUIInfo head = std::move(queue.front());
    queue.pop_front();
    OpenUIForm(static_cast<EUIFormType>(head.uiType), std::move(head.userData), false);
}

bool UIExtension::IsExist(EUIFormType uiFormType) {
    return GameModule::UI().IsExist(static_cast<int>(uiFormType));
}

bool UIExtension::HasUIForm(EUIFormType uiFormId, std::string_view uiGroupName) {
    return static_cast<bool>(FindOpen(uiFormId, uiGroupName));
}

Ref<UGuiForm> UIExtension::GetUIForm(EUIFormType uiFormId, std::string_view uiGroupName) {
    return FindOpen(uiFormId, uiGroupName).As<UGuiForm>();
}

void UIExtension::CloseUIForm(EUIFormType uiFormId) {
    if (const Ref<UGuiForm> form = GetUIForm(uiFormId))
        CloseUIForm(*form);
}

void UIExtension::CloseUIForm(UIFormLogic& uiForm) {
    // The serial id is looked up first, so a form that the manager no longer holds is left alone.
    if (uiForm.Form() && GameModule::UI().HasUIForm(uiForm.Form()->serialId))
        GameModule::UI().CloseUIForm(*uiForm.Form());
}

void UIExtension::TryCloseUIFrom(EUIFormType uiFormId, std::string_view uiGroupName) {
    if (HasUIForm(uiFormId, uiGroupName))
        CloseUIForm(uiFormId);
}

Task<> UIExtension::FadeToAlpha(Ref<CanvasGroup> canvasGroup, float alpha, float duration) {
    return Glide(canvasGroup, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, alpha, duration);
}

Task<> UIExtension::SmoothValue(Ref<Slider> slider, float value, float duration) {
    return Glide(slider, &Slider::Value, &Slider::SetValue, value, duration);
}

Vec2 UIExtension::SnapToPosition(ScrollRect& scroller, const Node& child) {
    // Pending layout is applied first; otherwise the positions read below could be those from
    // before the last change.
    Canvas::ForceUpdateCanvases();
    const Vec2 scrolls(scroller.Horizontal(), scroller.Vertical());
    // An axis that does not scroll is multiplied by 0 and keeps the content's coordinate.
    // Scrolling vertically only, with the content at (0, 100) and the child at (30, -200), the
    // result is (0, 300).
    return PositionIn(scroller, *scroller.Content()) - PositionIn(scroller, child) * scrolls;
}

void UIExtension::SnapTo(ScrollRect& scroller, const Node& child) {
    scroller.Content()->SetAnchoredPosition(SnapToPosition(scroller, child));
}

void UIExtension::SnapToFixedPosition(ScrollRect& scroller, float fixValue, bool isVertical) {
    Vec2 position = PositionIn(scroller, *scroller.Content());
    // The flag serves as the index: false sets x, true sets y. The other axis keeps its present
    // position.
    position[isVertical] = fixValue;
    scroller.Content()->SetAnchoredPosition(position);
}

void UIExtension::RegisterOpeningSound(EUIFormType uiFormType, std::string_view asset) {
    OpeningSounds().emplace(uiFormType, asset);
}

void UIExtension::RegisterOpeningDecoder(EUIFormType uiFormType, OpeningDecoder decoder) {
    // The first decoder registered for a type stays; a later one is ignored. The sprite lists
    // below follow the same rule.
    OpeningDecoders().emplace(uiFormType, decoder);
}

void UIExtension::PrepareOpeningSounds(EUIFormType uiFormType) {
    // A type without registered sounds gives an empty range, and nothing happens.
    for (auto [sound, last] = OpeningSounds().equal_range(uiFormType); sound != last; ++sound)
        SoundComponent::Instance().PrepareSound(sound->second);
}

void UIExtension::RegisterTableSprites(EUIFormType uiFormType, SpriteList list) {
    TableSpriteLists().emplace(uiFormType, list);
}

std::vector<std::string> UIExtension::TableSprites(EUIFormType uiFormType) {
    const auto found = TableSpriteLists().find(uiFormType);
    if (found == TableSpriteLists().end())
        return {};
    // Openings ask for this list too, so an `Error` from it is logged and ends here: the form
    // still opens, only without these sprites decoded ahead.
    try {
        return found->second();
    } catch (const Error& error) {
        Log::Error("The sprites that the tables name for form {} are not known: {}", static_cast<int>(uiFormType),
                   error.what());
        return {};
    }
}

} // namespace GameLogic
