#pragma once

#include "GameLogic/Framework/Forms/UGuiForm.h"

namespace Platform {
class ScrollRect;
class Slider;
} // namespace Platform

namespace GameConfig {
struct DRUIForm;
}

/// Forms by their type, through the rows of the form table, and the queue of those that show one at a time.
namespace GameLogic::UIExtension {

/// What `OpenUIForm` gives for a form that waits in the queue.
inline constexpr int Queued = -1;

/// The form opens in the next frame; the result is the opening's serial id. With `isEnQueue`, a `Mutex` form waits
/// while another is shown. Nothing opens, nor waits, for a type without a row, or a single-instance one that is open or
/// loading.
/// Offline, the no-network tip takes the place of a form that needs the network.
std::optional<int> OpenUIForm(EUIFormType uiFormType, UserData userData = {}, bool isEnQueue = true,
                              bool jumpTheQueue = false);

/// The same without the look at the network.
std::optional<int> BeginOpenUIForm(EUIFormType uiFormType, UserData userData = {}, bool isEnQueue = true,
                                   bool jumpTheQueue = false);

/// Builds a form of the type now, out of sight, for a later opening (`UIComponent::BuildAhead`); nothing for a type
/// without a shown row.
void BuildAhead(EUIFormType uiFormType);

/// Whether a `Mutex` form is open or loading.
bool HasMutexUI();

/// No form is on its way to opening, and every open one that is not closing has finished opening: what the last tap
/// led to has taken the screen. A form waiting in the queue behind a shown `Mutex` one does not count.
bool IsScreenSettled();

/// Opens the head of the queue unless a `Mutex` form is shown. Every close does this.
void ServeQueue();

/// Whether the type has a row and its row a template, so that opening it can show something.
bool CanBeShown(EUIFormType uiFormType);

/// Null before the tables are loaded, too.
const DRUIForm* FindRow(EUIFormType uiFormType);

/// What a form shows though its template does not name it: sprites that its tables name, such as the store's pack
/// pictures. Home decodes them ahead with the form's template. A form registers its list once a run, from the list of
/// registrations (`Data/Wiring.h`); the list is asked for when home is shown, after the tables have loaded.
using SpriteList = std::vector<std::string> (*)();
void RegisterTableSprites(EUIFormType uiFormType, SpriteList list);
/// Empty for a form that registered none; a list that fails gives what it could not name as nothing.
std::vector<std::string> TableSprites(EUIFormType uiFormType);

/// For a form whose first frames show what its opening data chooses, such as a plot's first scene: called with that
/// data in the frame that asks for the form, to start decoding what it will show. Registered as the table sprites
/// are.
using OpeningDecoder = void (*)(const UserData& userData);
void RegisterOpeningDecoder(EUIFormType uiFormType, OpeningDecoder decoder);

/// A sound that a form plays as it opens, whose clip is then decoded from the frame that asks for the form rather than
/// in the one that opens it. Registered as the table sprites are.
void RegisterOpeningSound(EUIFormType uiFormType, std::string_view asset);
/// Starts decoding those sounds earlier, for a form that is known to come, such as a popup that home will show.
void PrepareOpeningSounds(EUIFormType uiFormType);

/// Whether a form of the type is open or loading.
bool IsExist(EUIFormType uiFormType);

// These see only open forms, in the row's group unless another is named.

bool HasUIForm(EUIFormType uiFormId, std::string_view uiGroupName = {});
Ref<UGuiForm> GetUIForm(EUIFormType uiFormId, std::string_view uiGroupName = {});

template <class T>
Ref<T> GetUIForm(EUIFormType uiFormId) {
    return GetUIForm(uiFormId).As<T>();
}

// These close at once, past a dialog's animation and its close action.

void CloseUIForm(EUIFormType uiFormId);
void CloseUIForm(UIFormLogic& uiForm);
void TryCloseUIFrom(EUIFormType uiFormId, std::string_view uiGroupName = {});

/// Shown, a group takes taps; hidden, it is clear and lets them through.
void ShowGroup(CanvasGroup& group, bool shown);

/// Linear changes over `duration` seconds.
Task<> FadeToAlpha(Ref<CanvasGroup> canvasGroup, float alpha, float duration);
Task<> SmoothValue(Ref<Slider> slider, float value, float duration);

/// The content position that brings `child` to where the content's origin rests.
Vec2 SnapToPosition(ScrollRect& scroller, const Node& child);
void SnapTo(ScrollRect& scroller, const Node& child);
void SnapToFixedPosition(ScrollRect& scroller, float fixValue, bool isVertical);

/// Runs the action on the first `T` of every node of the subtree, depth first.
template <class T>
void DoWithChildren(Node& node, const std::function<void(T&)>& action) {
    if (const Ref<T> component = node.GetComponent<T>())
        action(*component);
    for (const Ref<Node>& child : node.Children()) {
        if (child)
            DoWithChildren(*child, action);
    }
}

} // namespace GameLogic::UIExtension
