#pragma once

#include "Platform/Core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// The keys the game has a use for. Escape is also a phone's back button.
enum class Key { None, Escape, Enter, Backspace, Delete, Left, Right, Home, End, SelectAll, Copy, Cut, Paste };

/// A key, or (with Key::None) typed UTF-8 text.
struct Keystroke {
    Key key = Key::None;
    std::string text;
};

/// One pointer, a wheel and a keyboard. The state changes only at the start of a frame, and the pointer goes down or up
/// at most once a frame: a tap shorter than a frame is seen as a press in one frame and a release in the next.
namespace Input {

/// In screen pixels (see Screen); the last known place while the pointer is up.
Vec2 PointerPosition();
bool PointerHeld();
/// In this frame only.
bool PointerPressed();
bool PointerReleased();
/// In game seconds (`Time::Now`), of the latest press before this frame; minus infinity before the first.
double LastPressTime();
/// In this frame only: the pointer went up without being let go, as a touch that the phone cancels, or a press in a
/// window that lost the focus or was hidden. It counts as a release too, but clicks nothing and flings no drag.
bool PointerCancelled();
/// Notches turned in this frame; y is positive away from the player.
Vec2 Wheel();
/// This frame's typing in order, with key repeats.
const std::vector<Keystroke>& Keystrokes();
bool KeyPressed(Key key);

/// Whether a text field has the focus. The host then turns on the keyboard or the input method.
bool WantsText();
void SetWantsText(bool wanted);

// For the host and for scripts: what is fed is seen from the next frame on, in order.
void FeedPointerMove(Vec2 position);
void FeedPointerDown(Vec2 position);
void FeedPointerUp(Vec2 position);
/// Ends a press where the pointer is, as `PointerCancelled` says; nothing while the pointer is up.
void FeedPointerCancel();
void FeedWheel(Vec2 notches);
void FeedKey(Key key);
void FeedText(std::string_view text);

} // namespace Input

} // namespace Platform
