#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace Vemtora {

/// Lends out reusable elements, the last released first. It owns them all and never shrinks.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : _actionOnGet(std::move(actionOnGet)), _actionOnRelease(std::move(actionOnRelease)) {}
    ObjectPool(const ObjectPool&) = delete;

    T& Get() {
        if (_idle.empty())
            _idle.push_back(&_all.emplace_back());
        T& element = *_idle.back();
        _idle.pop_back();
        if (_actionOnGet)
            _actionOnGet(element);
        return element;
    }

    /// A second release is logged and ignored, so that no element is ever lent twice.
    void Release(T& element) {
        if (std::ranges::find(_idle, &element) != _idle.end()) {
            Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (_actionOnRelease)
            _actionOnRelease(element);
        _idle.push_back(&element);
    }

    int CountAll() const { return static_cast<int>(_all.size()); }
    int CountInactive() const { return static_cast<int>(_idle.size()); }
    int CountActive() const { return CountAll() - CountInactive(); }

private:
    std::deque<T> _all;
    std::vector<T*> _idle;
    Action _actionOnGet;
    Action _actionOnRelease;
};

/// Scratch lists that keep their capacity between uses. They come empty.
template <class T>
class ListPool {
public:
    using List = std::vector<T>;

    static List& Get() { return _pool->Get(); }
    static void Release(List& toRelease) { _pool->Release(toRelease); }

private:
    struct Pool : ObjectPool<List> {
        Pool() : ObjectPool<List>({}, &List::clear) {}
    };

    static inline PerRun<Pool> _pool;
};

} // namespace Vemtora
