#pragma once

#include "Platform/Scene/Component.h"
#include "Platform/Ui/Canvas.h"

#include <any>

namespace Platform {

class UIFormLogic;
class UIGroup;

/// What a form is opened with: any copyable value, or nothing.
using UserData = std::any;

/// The data as a `T`; null when it is empty or something else.
template <class T>
const T* DataAs(const UserData& data) {
    return std::any_cast<T>(&data);
}

/// The form manager's record of one opening of a form.
struct UIForm {
    int serialId = 0;
    /// What the game calls this kind of form; 0 for none.
    int uiType = 0;
    std::string assetName;
    UIGroup* group = nullptr;
    bool pauseCoveredUIForm = false;
    int depthInUIGroup = 0;
    Ref<UIFormLogic> logic;
    /// Asked for while the player's tap was being handled, rather than by the game on its own (a timer, a reply, a
    /// queue that moved on).
    bool askedByPlayer = false;
};

/// The component on the root of a form's template. The form manager calls its hooks; it keeps a closed form and opens
/// it again, so `OnOpen` must set everything that an earlier opening may have changed.
class UIFormLogic : public Component, public ICanvasModifier {
public:
    /// The record of the present opening, or of the last one until the form is recycled; else null.
    const UIForm* Form() const { return _form ? &*_form : nullptr; }

    /// True from the open to the close.
    bool Available() const { return _available; }
    bool Visible() const { return _available && _visible; }
    void SetVisible(bool visible);

    virtual void Close(bool ignoreFade = true) {}

    /// Draws nothing of it while it waits for its sprites (`UIGroup::WaitsForSprites`); a press made meanwhile only
    /// nods.
    void Modify(CanvasState& state) const final;
    /// Whether it is open and waits for its sprites.
    bool IsWithheld() const { return _withheld; }

protected:
    // An override calls its base class's.

    /// Once, before the first open.
    virtual void OnInit(const UserData& userData);
    /// On every open, just before `OnOpen`: for what a base class makes ready before any override of `OnOpen` runs.
    virtual void OnBeforeOpen() {}
    virtual void OnOpen(const UserData& userData);
    virtual void OnClose(bool isShutdown, const UserData& userData);
    /// From within `OnClose`, once the form is hidden.
    virtual void OnClosed() {}
    /// Once the close has run whole, `OnClose` and every override of it: for what a base class forgets after them.
    virtual void OnAfterClose() {}
    /// In a later frame than the close, as the form goes into the pool.
    virtual void OnRecycle() {}

    /// A form that pauses those it covers has opened above this one, or is gone again.
    virtual void OnPause() { SetVisible(false); }
    virtual void OnResume() { SetVisible(true); }
    /// The form is no longer the top one of its group, or is it again.
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const UserData& userData) {}

    /// Every frame while open and not paused.
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}
    /// The lowest form of a group has the place 1.
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {}
    virtual void InternalSetVisible(bool visible) { GetNode().SetActive(visible); }

private:
    friend class UIComponent;
    friend class UIGroup;

    /// Takes a closed form off the screen even if an override never reached the base class, or reached it too late.
    void Withdraw();

    std::optional<UIForm> _form;
    bool _available = false;
    bool _visible = false;
    bool _initialised = false;
    bool _paused = false;
    bool _covered = false;
    bool _withheld = false;
    int _originalLayer = 0;
};

/// A layer of forms, of which the one opened last is on top. It sits on the node that holds them.
class UIGroup : public Component {
public:
    /// The node's name.
    const std::string& Name() const { return GetNode().Name(); }

    int Depth() const { return _depth; }
    virtual void SetDepth(int depth);

    /// Whether a form opened over a screen that stays, such as a dialog, is drawn only once the sprites that its
    /// opening asked to decode (`WarmUp::TakeAskedSoon`) are ready, so that its first frame decodes none itself: for at
    /// most `UIComponent::MostWithheldFrames`, while the screen beneath goes on as ever. Not for a group whose forms
    /// come with a new screen, which would show without them meanwhile.
    bool WaitsForSprites() const { return _waitsForSprites; }

    /// The open forms, the top one first.
    const std::vector<Ref<UIFormLogic>>& Forms() const { return _forms; }

    /// The topmost open form of an asset.
    Ref<UIFormLogic> GetUIForm(std::string_view assetName) const;

    /// Fields: depth, waitsForSprites.
    void Describe(Fields& fields) override;

private:
    friend class UIComponent;

    /// Tells each form its place, and whether it is covered or paused.
    void Refresh();

    int _depth = 0;
    bool _waitsForSprites = false;
    std::vector<Ref<UIFormLogic>> _forms;
    std::uint64_t _refreshCount = 0;
};

} // namespace Platform
