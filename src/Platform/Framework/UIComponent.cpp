#include "Platform/Framework/UIComponent.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Pace.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Image.h"

namespace Platform {
namespace {

/// A tap is on its way, or one that did nothing is still showing that it was seen: what the game opens by itself would
/// come between the finger and what it meant.
bool IsTapUnsettled() {
    return EventSystem::IsTapOnItsWay() || TapNod::IsAnyPlaying();
}

/// Starts decoding what a form's images show, and adds it to what the form waits for: its opening and the frames
/// after it set what its rows and counters show. The rest of what its template names may be seen later, or never.
void AskForShown(const Node& form, WarmUp::SoonDecoded& asked) {
    std::vector<SpritePtr> sprites;
    for (const Ref<Image>& image : form.GetComponentsInChildren<Image>()) {
        if (image->IsActiveAndEnabled() && image->Sprite())
            sprites.push_back(image->Sprite());
    }
    const WarmUp::SoonDecoded shown = WarmUp::DecodeSoon(sprites);
    for (const AtlasTile* tile : shown.tiles) {
        if (std::ranges::find(asked.tiles, tile) == asked.tiles.end())
            asked.tiles.push_back(tile);
    }
    for (const Texture* picture : shown.pictures) {
        if (std::ranges::find(asked.pictures, picture) == asked.pictures.end())
            asked.pictures.push_back(picture);
    }
}

const SingleUIInfo* FindInfo(const auto& infos, int uiType) {
    const auto found = std::ranges::find(infos, uiType, &SingleUIInfo::uiType);
    return found == infos.end() ? nullptr : &*found;
}

} // namespace

Ref<UIGroup> UIComponent::GetUIGroup(std::string_view name) const {
    const auto found = std::ranges::find_if(_groups, [&](const Ref<UIGroup>& group) { return group->Name() == name; });
    return found == _groups.end() ? nullptr : *found;
}

int UIComponent::OpenUIForm(std::string assetName, std::string_view groupName, int priority, bool pauseCoveredUIForm,
                            UserData userData, int uiType) {
    const Ref<UIGroup> group = GetUIGroup(groupName);
    if (!group)
        throw Error("Cannot open {}: there is no UI group '{}'", assetName, groupName);
    AddUIInfo(uiType, userData);
    // It opens in the next frame; meanwhile its pictures are decoded on other threads.
    WarmUp::DecodeSoonSpritesOf(assetName);
    WarmUp::SoonDecoded asked = group->WaitsForSprites() ? WarmUp::TakeAskedSoon() : WarmUp::SoonDecoded();
    UIForm form{++_lastSerialId, uiType, std::move(assetName), group.Get(), pauseCoveredUIForm};
    form.askedByPlayer = EventSystem::IsHandlingInput();
    const bool held = !form.askedByPlayer && IsTapUnsettled();
    Queue({std::move(form), std::move(userData), priority, Time::Frame(), held, std::move(asked)});
    return _lastSerialId;
}

void UIComponent::Queue(Loading request) {
    const auto place =
        std::ranges::find_if(_loading, [&](const Loading& other) { return other.priority < request.priority; });
    _loading.insert(place, std::move(request));
}

void UIComponent::BuildAhead(std::string assetName, std::string_view groupName) {
    const Ref<UIGroup> group = GetUIGroup(groupName);
    if (!group)
        throw Error("Cannot build {} ahead: there is no UI group '{}'", assetName, groupName);
    if (_pool.contains(assetName) || HasUIForm(assetName) || IsLoadingUIForm(assetName))
        return;
    const UIForm form{.assetName = assetName, .group = group.Get()};
    Ref<UIFormLogic> logic;
    if (!Guarded(this, [&] { logic = Instantiate(form); }))
        return;
    // As a closed form is kept: its opening shows it.
    logic->GetNode().SetActive(false);
    _pool.emplace(std::move(assetName), logic);
}

void UIComponent::CloseUIForm(int serialId, const UserData& userData) {
    if (!TryRemoveLoadingUIForm(serialId))
        Close(*RequireOpen(serialId), false, userData);
}

bool UIComponent::TryRemoveLoadingUIForm(int serialId) {
    const auto found =
        std::ranges::find_if(_loading, [&](const Loading& load) { return load.form.serialId == serialId; });
    if (found == _loading.end())
        return false;
    const int uiType = found->form.uiType;
    _loading.erase(found);
    RemoveUIInfo(uiType);
    openAbandoned();
    return true;
}

void UIComponent::RemoveFormsHeldForTap(const std::function<bool(int uiType)>& keep) {
    std::vector<int> held;
    for (const Loading& load : _loading) {
        if (load.heldForTap && !(keep && keep(load.form.uiType)))
            held.push_back(load.form.serialId);
    }
    for (const int serialId : held)
        TryRemoveLoadingUIForm(serialId);
}

void UIComponent::RefocusUIForm(int serialId, const UserData& userData) {
    const Ref<UIFormLogic> logic = RequireOpen(serialId);
    UIGroup& group = *logic->_form->group;
    std::erase(group._forms, logic);
    group._forms.insert(group._forms.begin(), logic);
    logic->GetNode().SetAsLastSibling();
    group.Refresh();
    logic->OnRefocus(userData);
}

Ref<UIFormLogic> UIComponent::GetUIForm(int serialId) const {
    for (const Ref<UIFormLogic>& logic : GetAllLoadedUIForms()) {
        if (logic->_form->serialId == serialId)
            return logic;
    }
    return {};
}

Ref<UIFormLogic> UIComponent::RequireOpen(int serialId) const {
    const Ref<UIFormLogic> logic = GetUIForm(serialId);
    if (!logic)
        throw Error("Can not find UI form '{}'.", serialId);
    return logic;
}

bool UIComponent::HasUIForm(std::string_view assetName) const {
    return std::ranges::any_of(_groups, [&](const Ref<UIGroup>& group) { return bool(group->GetUIForm(assetName)); });
}

bool UIComponent::IsLoadingUIForm(std::string_view assetName) const {
    return std::ranges::any_of(_loading, [&](const Loading& load) { return load.form.assetName == assetName; });
}

std::vector<Ref<UIFormLogic>> UIComponent::GetAllLoadedUIForms() const {
    std::vector<Ref<UIFormLogic>> forms;
    for (const Ref<UIGroup>& group : _groups)
        std::ranges::copy_if(group->Forms(), std::back_inserter(forms), [](const auto& form) { return bool(form); });
    return forms;
}

std::vector<int> UIComponent::GetAllLoadingUIFormSerialIds() const {
    std::vector<int> serialIds;
    for (const Loading& load : _loading)
        serialIds.push_back(load.form.serialId);
    return serialIds;
}

const SingleUIInfo* UIComponent::GetUIInfo(int uiType) const {
    return FindInfo(_showedUIInfo, uiType);
}

const SingleUIInfo* UIComponent::GetUIInfoFromCache(int uiType) const {
    return FindInfo(_cacheUIInfo, uiType);
}

int UIComponent::FormCountExcept(const std::vector<int>& uiTypes) const {
    return static_cast<int>(std::ranges::count_if(
        _showedUIInfo, [&](const SingleUIInfo& info) { return std::ranges::count(uiTypes, info.uiType) == 0; }));
}

void UIComponent::AddUIInfo(int uiType, const UserData& userData) {
    if (uiType != 0 && !IsExist(uiType))
        _showedUIInfo.push_back({uiType, userData});
}

void UIComponent::RemoveUIInfo(int uiType) {
    if (std::ranges::none_of(_loading, [&](const Loading& load) { return load.form.uiType == uiType; }) &&
        std::ranges::none_of(GetAllLoadedUIForms(), [&](const auto& form) { return form->Form()->uiType == uiType; }))
        std::erase_if(_showedUIInfo, [&](const SingleUIInfo& info) { return info.uiType == uiType; });
}

void UIComponent::Describe(Fields& fields) {
    fields("instanceRoot", _instanceRoot)("uiCamera", _uiCamera);
}

void UIComponent::OnAwake() {
    _groups = _instanceRoot->GetComponentsInChildren<UIGroup>(Inactive::Include);
    Canvas::SetDefaultCamera(_uiCamera);
    // A press on a dialog that is open but not drawn yet, for its sprites, would click what the player cannot see.
    EventSystem::OnlyNodPressesWhile(
        [self = Ref<UIComponent>(this)] { return self && (self->IsHoldingForTap() || !self->_withheld.empty()); });
    Engine::Quitting().Connect(this, &UIComponent::Shutdown);
    Engine::On(Phase::Layout).Connect(this, &UIComponent::ShowWhatIsInPlace);
}

void UIComponent::Update() {
    for (const Ref<UIFormLogic>& logic : std::exchange(_closed, {})) {
        if (!logic)
            continue;
        Guarded(logic, [&] { logic->OnRecycle(); });
        _pool.emplace(std::exchange(logic->_form, {})->assetName, logic);
    }

    HoldForTap();
    // One at a time, since a form that opens may ask for others or cancel them.
    const auto isDue = [](const Loading& load) { return load.askedInFrame < Time::Frame() && !load.heldForTap; };
    for (auto due = std::ranges::find_if(_loading, isDue); due != _loading.end();
         due = std::ranges::find_if(_loading, isDue)) {
        Loading request = std::move(*due);
        _loading.erase(due);
        Open(std::move(request));
    }

    for (const Ref<UIFormLogic>& logic : GetAllLoadedUIForms()) {
        if (logic && logic->_available && !logic->_paused)
            Guarded(logic, [&] { logic->OnUpdate(Time::Delta(), Time::RealDelta()); });
    }
}

void UIComponent::HoldForTap() {
    // The release has been delivered by now, in this frame's input: what it asked for is in the list already.
    const bool onItsWay = IsTapUnsettled();
    std::vector<Loading> landed;
    for (auto load = _loading.begin(); load != _loading.end();) {
        if (onItsWay && !load->form.askedByPlayer) {
            load->heldForTap = true;
        } else if (!onItsWay && load->heldForTap) {
            landed.push_back(std::move(*load));
            load = _loading.erase(load);
            continue;
        }
        ++load;
    }
    for (Loading& load : landed) {
        load.heldForTap = false;
        load.askedInFrame = Time::Frame();
        Queue(std::move(load));
    }
}

bool UIComponent::IsHoldingForTap() const {
    // Meanwhile a press only nods: taps in a row would otherwise hold it back until one of them, taken, left the screen
    // that it came for, and a level-up with it, its coins never flown. What has opened already takes a press as its
    // own, and refuses it with a nod while it opens: it does not vanish for it, which would show it come, go and come
    // back.
    return std::ranges::any_of(_loading, &Loading::heldForTap);
}

void UIComponent::ShowWhatIsInPlace() {
    std::erase_if(_withheld, [this](Withheld& waiting) {
        const Ref<UIFormLogic> logic = GetUIForm(waiting.serialId);
        if (!logic || !logic->_withheld)
            return true;
        const bool waits = Time::Frame() - waiting.since < MostWithheldFrames;
        if (waits)
            AskForShown(logic->GetNode(), waiting.shown);
        WarmUp::KeepShown(waiting.shown);
        if (waits && !WarmUp::IsInPlace(waiting.shown)) {
            WarmUp::Hurry(waiting.shown);
            Pace::KeepFullRate();
            return false;
        }
        logic->_withheld = false;
        return true;
    });
}

Ref<UIFormLogic> UIComponent::Instantiate(const UIForm& form) {
    const Ref<Node> node = Templates::Instantiate(form.assetName, form.group->GetNode());
    const auto logic = node->GetComponent<UIFormLogic>();
    if (!logic) {
        node->DestroyImmediate();
        throw Error("The template {} has no form component on its root", form.assetName);
    }
    node->SetName(node->Name() + "(Clone)");
    node->Stretch();
    return logic;
}

void UIComponent::Open(Loading request) {
    UIForm& form = request.form;
    const auto pooled = _pool.extract(form.assetName);
    const bool isNew = !pooled || !pooled.mapped();
    if (!isNew) {
        form.logic = pooled.mapped();
    } else if (!Guarded(this, [&] { form.logic = Instantiate(form); })) {
        RemoveUIInfo(form.uiType);
        openAbandoned();
        return;
    }

    UIFormLogic& logic = *form.logic;
    UIGroup& group = *form.group;
    logic._form = form;
    logic._paused = logic._covered = logic._withheld = false;
    logic.GetNode().SetParent(group.GetNode());
    logic.GetNode().SetAsLastSibling();
    group._forms.insert(group._forms.begin(), form.logic);
    if (!std::exchange(logic._initialised, true))
        Guarded(logic, [&] { logic.OnInit(request.userData); });
    if (HasUIForm(form.serialId))
        Guarded(logic, [&] {
            logic.OnBeforeOpen();
            logic.OnOpen(request.userData);
        });
    if (!HasUIForm(form.serialId))
        logic.Withdraw();
    // Its first frame would decode what is not ready itself, and take that long: the screen beneath goes on meanwhile.
    // Whether it waits is told once the frame has set up what it shows.
    if (HasUIForm(form.serialId) && group.WaitsForSprites()) {
        logic._withheld = true;
        // Of what its asking began, the pictures; the sprites that it shows are added once it is set up.
        _withheld.push_back({form.serialId, {.pictures = std::move(request.asked.pictures)}, Time::Frame()});
    }
    group.Refresh();
}

void UIComponent::Close(UIFormLogic& logic, bool isShutdown, const UserData& userData) {
    UIGroup& group = *logic._form->group;
    std::erase(group._forms, Ref<UIFormLogic>(logic));
    logic._withheld = false;
    RemoveUIInfo(logic._form->uiType);
    Guarded(logic, [&] { logic.OnClose(isShutdown, userData); });
    logic.Withdraw();
    Guarded(logic, [&] { logic.OnAfterClose(); });
    _closed.push_back(logic);
    if (!isShutdown)
        group.Refresh();
}

void UIComponent::Shutdown() {
    _loading.clear();
    _cacheUIInfo.clear();
    for (const Ref<UIFormLogic>& logic : GetAllLoadedUIForms()) {
        if (logic && HasUIForm(logic->_form->serialId))
            Close(*logic, true, {});
    }
}

REGISTER_COMPONENT(UIComponent);

} // namespace Platform
