#pragma once

namespace Platform {

namespace Detail {
void AtEndOfRun(void (*release)(void*), void* state);
}

/// Destroys every `PerRun` value, the newest first. The engine's destructor calls it.
void EndRun();

/// A global that belongs to one run of the engine: made on first use, destroyed with the engine. All static state
/// lives in one of these, which is what lets a test or a script restart the game inside one process. Main thread only.
///
///     PerRun<Cache> cache;   // at namespace scope, or as a static member
///     cache->rows.clear();
template <class T>
class PerRun {
public:
    constexpr PerRun() = default;
    PerRun(const PerRun&) = delete;

    T& operator*() {
        if (!_value) {
            _value = new T();
            Detail::AtEndOfRun(Release, this);
        }
        return *_value;
    }

    T* operator->() { return &**this; }

    /// The value if it has been made, for destructors that should not bring it back.
    T* IfMade() const { return _value; }

private:
    static void Release(void* state) {
        T*& value = static_cast<PerRun*>(state)->_value;
        delete value; // Stays reachable meanwhile: its members' destructors may still use it.
        value = nullptr;
    }

    // Not a smart pointer, so that a `PerRun` needs no construction or destruction order among globals.
    T* _value = nullptr;
};

} // namespace Platform
