/*
 * Queues what the host feeds and replays it as one steady state per frame. A feeding call stamps
 * its event with the current frame and appends it; the first reader in a later frame makes the
 * state catch up, and further readers in that frame get the same answers. The text-focus flag
 * stands outside the queue and changes at once.
 */
#include "Platform/Host/Input.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace Platform {

namespace {

struct FedEvent {
    enum class Kind { Move, Down, Up, Cancel, Wheel, Keystroke };

    Kind kind;
    Vec2 value;
    Keystroke keystroke;
    std::int64_t frame = Time::Frame();
};

/// Catches up with the frame count when it is read, so that it is right for the very first listener of a frame.
class InputState {
public:
    Vec2 position;
    bool held = false;
    bool changed = false;
    bool cancelled = false;
    // Infinitely long ago, so before the first press the time since it exceeds any limit.
    double earlierPressAt = -std::numeric_limits<double>::infinity();
    Vec2 wheel;
    std::vector<Keystroke> keystrokes;
    bool wantsText = false;
    std::deque<FedEvent> waiting;

    const InputState& Now() {
        while (_frame < Time::Frame()) {
            // Steps one frame at a time while events wait, and jumps to the present once none do.
            // A press and a release fed in frame 10 and first read in frame 20 replay as frames 11
            // and 12, after which frame 20 begins with the pointer up and unchanged.
            _frame =
                waiting.empty() ? Time::Frame() : std::min(std::max(_frame, waiting.front().frame) + 1, Time::Frame());
            BeginFrame();
        }
        return *this;
    }

private:
    void BeginFrame() {
        // Taken over only when the next frame begins, so that in the frame of a press
        // LastPressTime still gives the press before it.
        if (changed && held)
            earlierPressAt = _pressAt;
        changed = cancelled = false;
        wheel = {};
        keystrokes.clear();
        // Stopping at a press or a release also keeps the pointer where that happened.
        for (; !changed && !waiting.empty() && waiting.front().frame < _frame; waiting.pop_front()) {
            FedEvent& event = waiting.front();
            if (event.kind == FedEvent::Kind::Wheel) {
                wheel += event.value;
            } else if (event.kind == FedEvent::Kind::Keystroke) {
                keystrokes.push_back(std::move(event.keystroke));
            } else if (event.kind == FedEvent::Kind::Cancel) {
                // With no press to end, both flags stay false and the loop goes on to the next
                // event.
                changed = cancelled = held;
                held = false;
            } else {
                position = event.value;
                // Only the opposite of the present state counts: a second Down while held merely
                // moves the pointer.
                changed = event.kind == (held ? FedEvent::Kind::Up : FedEvent::Kind::Down);
                held ^= changed;
                if (changed && held)
                    _pressAt = Time::Now();
            }
        }
    }

    std::int64_t _frame = 0;
    double _pressAt = 0;
};

PerRun<InputState> input;

void Feed(FedEvent event) {
    input->Now(); // keeps the queue short when nobody reads it
    input->waiting.push_back(std::move(event));
}

} // namespace

Vec2 Input::PointerPosition() {
    return input->Now().position;
}

bool Input::PointerHeld() {
    return input->Now().held;
}

bool Input::PointerPressed() {
    // Now must come first, as it brings `held` up to date.
    return input->Now().changed && input->held;
}

bool Input::PointerReleased() {
    return input->Now().changed && !input->held;
}

double Input::LastPressTime() {
    return input->Now().earlierPressAt;
}

bool Input::PointerCancelled() {
    return input->Now().cancelled;
}

Vec2 Input::Wheel() {
    return input->Now().wheel;
}

const std::vector<Keystroke>& Input::Keystrokes() {
    return input->Now().keystrokes;
}

bool Input::KeyPressed(Key key) {
    return std::ranges::count(Keystrokes(), key, &Keystroke::key) > 0;
}

bool Input::WantsText() {
    return input->wantsText;
}

void Input::SetWantsText(bool wanted) {
    input->wantsText = wanted;
}

void Input::FeedPointerMove(Vec2 position) {
    Feed({FedEvent::Kind::Move, position});
}

void Input::FeedPointerDown(Vec2 position) {
    Feed({FedEvent::Kind::Down, position});
}

void Input::FeedPointerUp(Vec2 position) {
    Feed({FedEvent::Kind::Up, position});
}

void Input::FeedPointerCancel() {
    Feed({FedEvent::Kind::Cancel});
}

void Input::FeedWheel(Vec2 notches) {
    Feed({FedEvent::Kind::Wheel, notches});
}

void Input::FeedKey(Key key) {
    Feed({FedEvent::Kind::Keystroke, {}, {key}});
}

void Input::FeedText(std::string_view text) {
    Feed({FedEvent::Kind::Keystroke, {}, {Key::None, std::string(text)}});
}

} // namespace Platform
