#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Object.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Vemtora {

/// An event's number with the arguments that it carries, so that a sender or listener that disagrees does not compile.
/// The ids are in GameMain/Constant.h.
template <class... Args>
struct EventId {
    int value;
};

/// The application's event bus. Main thread only.
///
///     GameEvent::AddEventListener(Events::UGUIFormOpen, this, &Guide::OnFormOpen);
///     GameEvent::Send(Events::UGUIFormOpen, EUIFormType::UIMain);
///
/// Listeners are called at once, in the order they were added; an error in one is reported and the rest still run.
/// A dispatch works on the listeners that it found at its start, except that a listener always ends with its owner.
namespace GameEvent {

namespace Detail {

struct Listener {
    explicit Listener(Owner listenerOwner) : owner(listenerOwner) {}
    virtual ~Listener() = default;

    /// Whether both call the same method, or lambdas written at the same place.
    virtual bool HasSameHandler(const Listener& other) const = 0;

    Owner owner;
};

template <class... Args>
struct ListenerOf : Listener {
    using Listener::Listener;
    virtual void Call(Args... args) = 0;
};

template <class Handler, class... Args>
struct HandlerListener final : ListenerOf<Args...> {
    HandlerListener(Owner owner, Handler call) : ListenerOf<Args...>(owner), handler(std::move(call)) {}

    void Call(Args... args) override { handler(args...); }

    bool HasSameHandler(const Listener& other) const override {
        const auto* twin = dynamic_cast<const HandlerListener*>(&other);
        if constexpr (std::equality_comparable<Handler>)
            return twin && twin->handler == handler;
        else // A copy-assignable one is a wrapper such as std::function, whose type tells nothing.
            return twin && !std::is_copy_assignable_v<Handler>;
    }

    Handler handler;
};

template <class T, class Method>
struct BoundMethod {
    T* object;
    Method method;

    void operator()(auto&... args) const { (object->*method)(args...); }
    bool operator==(const BoundMethod&) const = default;
};

void Add(int id, std::shared_ptr<Listener> listener);
void Remove(int id, Owner owner);
/// Removes the listeners with the owner and the handler of `like`.
void Remove(int id, const Listener& like);
void Dispatch(int id, const std::function<void(Listener&)>& call);

} // namespace Detail

/// Adding the same handler again for the same owner is refused and logged.
template <class... Args, std::invocable<Args&...> Handler>
void AddEventListener(EventId<Args...> id, Owner owner, Handler handler) {
    Detail::Add(id.value, std::make_shared<Detail::HandlerListener<Handler, Args...>>(owner, std::move(handler)));
}

template <class... Args, class T, class Method>
requires std::is_member_function_pointer_v<Method>
void AddEventListener(EventId<Args...> id, T* owner, Method method) {
    AddEventListener(id, Owner(owner), Detail::BoundMethod<T, Method>{owner, method});
}

/// Removes the handler that the owner added for this event, and leaves the owner's other handlers. An owner that is
/// destroyed need not call it.
template <class... Args, std::invocable<Args&...> Handler>
void RemoveEventListener(EventId<Args...> id, Owner owner, Handler handler) {
    Detail::Remove(id.value, Detail::HandlerListener<Handler, Args...>(owner, std::move(handler)));
}

template <class... Args, class T, class Method>
requires std::is_member_function_pointer_v<Method>
void RemoveEventListener(EventId<Args...> id, T* owner, Method method) {
    RemoveEventListener(id, Owner(owner), Detail::BoundMethod<T, Method>{owner, method});
}

/// Removes all of the owner's handlers of this event.
template <class... Args>
void RemoveEventListener(EventId<Args...> id, Owner owner) {
    Detail::Remove(id.value, owner);
}

template <class... Args>
void Send(EventId<Args...> id, std::type_identity_t<Args>... args) {
    Detail::Dispatch(id.value, [&](Detail::Listener& listener) {
        static_cast<Detail::ListenerOf<Args...>&>(listener).Call(args...);
    });
}

} // namespace GameEvent
} // namespace Vemtora
