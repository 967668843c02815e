/*
 * Keeps a map for each asset type, from an asset's address to a count and a shared pointer that
 * holds the asset. IncreaseRef and DecreaseRef both go through ChangeRef, and a repeating timer
 * started in OnLoad erases the entries whose count is below 1. While ENABLE is false, ChangeRef
 * returns before it touches the maps.
 */
#pragma once

#include "GameBase/SceneSingleton.h"

#include <map>
#include <memory>
#include <typeindex>

namespace Vemtora {

// Lets the maps of all asset types share one value type. The virtual destructor makes erasing an
// entry release the typed Target as well.
struct PoolInfoBase {
    virtual ~PoolInfoBase() = default;

    virtual const void* GetTarget() const { return nullptr; }
    virtual void Clear() { Count = 0; }
    bool ReleaseEnable() const { return Count < 1; }

    int Count = 0;
};

template <class T>
struct PoolInfo final : PoolInfoBase {
    const void* GetTarget() const override { return Target.get(); }

    void Clear() override {
        PoolInfoBase::Clear();
        Target.reset();
    }

    std::shared_ptr<const T> Target;
};

/// Keeps assets by counted references, and lets go of those that nobody counts every three seconds. The counting is
/// switched off, as the handles to assets count their own users.
class PoolManager : public SceneSingleton<PoolManager> {
public:
    using Entries = std::map<const void*, std::unique_ptr<PoolInfoBase>>;

    static constexpr bool ENABLE = false;

    template <class T>
    void IncreaseRef(const std::shared_ptr<const T>& target) {
        ChangeRef(target, 1);
    }

    template <class T>
    void DecreaseRef(const std::shared_ptr<const T>& target) {
        ChangeRef(target, -1);
    }

    template <class T>
    Entries& GetDictionary() {
        // The first request for a type creates its empty map.
        return _dictionary[typeid(T)];
    }

private:
    static constexpr float CheckSeconds = 3;

    void OnLoad() override {
        Timer::Repeat(this, CheckSeconds, CheckSeconds, [this] {
            for (auto& [type, entries] : _dictionary)
                std::erase_if(entries, [](const auto& entry) { return entry.second->ReleaseEnable(); });
        });
    }

    template <class T>
    void ChangeRef(const std::shared_ptr<const T>& target, int change) {
        if (!ENABLE || !target)
            return;
        // An address that is already present keeps its entry, so changes add up in one PoolInfo.
        // The cast below relies on the map of T holding nothing but PoolInfo<T>.
        const auto entry = GetDictionary<T>().emplace(target.get(), std::make_unique<PoolInfo<T>>()).first;
        auto& info = static_cast<PoolInfo<T>&>(*entry->second);
        info.Target = target;
        info.Count += change;
    }

    std::map<std::type_index, Entries> _dictionary;
};

} // namespace Vemtora
