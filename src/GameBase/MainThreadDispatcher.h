#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Timer.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Vemtora {

/// Runs actions later, on the main thread, in the order they were queued. An action ends with its target; one that
/// captures `this` must name it. An error in an action is reported and the rest still run.
///
/// Other threads may queue and cancel once the main thread has called any of these functions in this run.
namespace MainThreadDispatcher {

using ActionId = int64_t;

/// Readies the dispatcher for other threads.
void Init();

/// After 1 to 100 frames; other counts are clamped.
ActionId Enqueue(std::function<void()> action, int frameCount = 1, std::optional<Owner> target = std::nullopt);

/// After that much game time, and in the next frame at the earliest.
ActionId EnqueueWaitSeconds(std::function<void()> action, float seconds, std::optional<Owner> target = std::nullopt);

/// Harmless when the action has run.
void Cancel(ActionId id);

} // namespace MainThreadDispatcher

namespace TimerExtensions {

/// `onUpdate` gets the seconds elapsed, every frame.
inline Timer AttachTimer(Owner owner, float duration, std::function<void()> onComplete,
                         std::function<void(float)> onUpdate = {}, bool isLooped = false, bool useRealTime = false) {
    return Timer::Start(owner, {duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime});
}

} // namespace TimerExtensions
} // namespace Vemtora
