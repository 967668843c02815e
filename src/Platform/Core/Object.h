#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Platform {

class Object;

/// A slot of the object table and the generation that the slot had when the object took it.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsAlive() const;
    auto operator<=>(const ObjectId&) const = default;
};

/// Anything that a `Ref` can point at and that can own tweens, timers, coroutines and listeners. Main thread only.
class Object {
public:
    Object() : Object(ObjectId{}) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Identity() const { return _id; }

    /// False once destroyed, while the memory of a node or component still stands until the end of the frame.
    bool IsAlive() const { return _id.IsAlive(); }

    /// Names the object in error messages.
    virtual std::string DebugName() const;

protected:
    explicit Object(ObjectId parent);

    /// Empties every handle to this object, ahead of its destructor.
    void Expire();

    /// Empties every handle to this object and gives it a new identity.
    void Renew();

private:
    ObjectId _id;
};

/// A type's name without its namespaces.
std::string TypeName(const std::type_info& type);

[[noreturn]] void ThrowEmptyRef(const std::type_info& pointerType);

/// A handle that reads as empty once its target is destroyed. `*` and `->` throw on an empty one.
/// `T` may be only declared, and may be an interface that the target implements.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <std::derived_from<Object> U>
    requires std::convertible_to<U*, T*> Ref(U* target)
        : _target(target), _id(target ? target->Object::Identity() : ObjectId{}) {}

    template <class U>
    requires std::is_base_of_v<Object, U> && std::convertible_to<U*, T*> Ref(U& target) : Ref(&target) {}

    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
        : _target(other.Get()), _id(other.Identity()) {}

    /// `target` is, or lives exactly as long as, the object `id`.
    Ref(T* target, ObjectId id) : _target(target), _id(target ? id : ObjectId{}) {}

    /// The target, or null.
    T* Get() const { return _id.IsAlive() ? _target : nullptr; }
    ObjectId Identity() const { return _id; }
    explicit operator bool() const { return _id.IsAlive(); }
    T& operator*() const { return *operator->(); }

    T* operator->() const {
        if (!_id.IsAlive())
            ThrowEmptyRef(typeid(T*));
        return _target;
    }

    /// The target as another type; empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return {dynamic_cast<U*>(Get()), _id};
    }

    /// All empty handles are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    T* _target = nullptr;
    ObjectId _id;
};

/// Who a tween, timer, coroutine or listener belongs to; it ends with its owner. Pass `this`, a `Ref` or a `Lifetime`.
class Owner {
public:
    /// Nobody: what it owns never runs.
    Owner() = default;
    Owner(const Object* object) : _id(object ? object->Identity() : ObjectId{}) {}
    Owner(const Object& object) : _id(object.Identity()) {}

    template <class T>
    Owner(const Ref<T>& ref) : _id(ref.Identity()) {}

    /// Lasts as long as the engine. For callbacks that capture nothing shorter-lived.
    static Owner Run();

    bool IsAlive() const { return _id.IsAlive(); }
    ObjectId Identity() const { return _id; }
    std::string DebugName() const;
    bool operator==(const Owner&) const = default;

private:
    ObjectId _id;
};

/// An owner that can be ended again and again: the way to cancel a group of tweens, timers, coroutines and listeners.
///
///     Lifetime _attempt{this};
///     Timer::After(_attempt, 1, [this] { Lose(); });
///     _attempt.Cancel();   // the timer never fires, and `_attempt` is ready to own new things
class Lifetime final : public Object {
public:
    Lifetime() = default;

    /// Also ends with `parent`. A member of a component passes `this`, as its memory outlasts its destruction.
    explicit Lifetime(Owner parent) : Object(parent.Identity()), _parent(parent) {}

    void Cancel() { Renew(); }
    std::string DebugName() const override { return _parent.DebugName(); }

private:
    Owner _parent;
};

} // namespace Platform
