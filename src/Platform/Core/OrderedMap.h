#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace Platform {

/// A small map that is walked in the order its keys came in. Setting a key that is there keeps its place; a key that
/// comes in after a removal takes the place that was freed last, so that taking a thing off and putting another on
/// leaves the order as it was. Lookups are linear: it is meant for a dozen entries, not thousands.
template <class Key, class Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    /// Replaces the value of a key that is there, in its place.
    void Set(const Key& key, Value value) {
        if (Value* found = Find(key)) {
            *found = std::move(value);
            return;
        }
        if (!_freed.empty()) {
            const size_t place = _freed.back();
            _freed.pop_back();
            _places[place].emplace(key, std::move(value));
            return;
        }
        _places.emplace_back(std::in_place, key, std::move(value));
    }

    /// False when the key was not there.
    bool Erase(const Key& key) {
        const auto found =
            std::ranges::find_if(_places, [&](const auto& place) { return place && place->first == key; });
        if (found == _places.end())
            return false;
        found->reset();
        _freed.push_back(static_cast<size_t>(found - _places.begin()));
        return true;
    }

    void Clear() {
        _places.clear();
        _freed.clear();
    }

    Value* Find(const Key& key) {
        for (auto& place : _places) {
            if (place && place->first == key)
                return &place->second;
        }
        return nullptr;
    }
    const Value* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }

    size_t Size() const { return _places.size() - _freed.size(); }
    bool Empty() const { return Size() == 0; }

    /// The entries in order.
    std::vector<Entry> Entries() const {
        std::vector<Entry> entries;
        for (const auto& place : _places) {
            if (place)
                entries.push_back(*place);
        }
        return entries;
    }

    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& place : _places) {
            if (place)
                visit(place->first, place->second);
        }
    }

private:
    std::vector<std::optional<Entry>> _places;
    std::vector<size_t> _freed; ///< the last is taken first
};

} // namespace Platform
