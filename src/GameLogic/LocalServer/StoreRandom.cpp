#include "GameLogic/LocalServer/StoreRandom.h"

#include "Platform/Core/Random.h"

namespace LocalStorage {

std::vector<const DRStore*> StoreRandom::Random() const {
    std::vector<const DRStore*> left = _totalList;
    std::vector<const DRStore*> drawn;
    while (!left.empty() && std::ssize(drawn) < _getCount) {
        const auto picked = left.begin() + Platform::Random::Shared().Range(0, static_cast<int>(left.size()));
        drawn.push_back(*picked);
        left.erase(picked);
    }
    std::ranges::sort(drawn, {}, &DRStore::Id);
    return drawn;
}

void StoreRandomMgr::Insert(const DRStore& store) {
    if (store.RandomGroup < 1)
        return;
    const auto group = std::ranges::find_if(_groups, [&](auto& other) { return other.IsSameGroup(store.RandomGroup); });
    (group != _groups.end() ? *group : _groups.emplace_back(store.RandomGroup, store.RandomCount)).Insert(store);
}

std::vector<const DRStore*> StoreRandomMgr::Random() const {
    std::vector<const DRStore*> drawn;
    for (const StoreRandom& group : _groups)
        std::ranges::copy(group.Random(), std::back_inserter(drawn));
    return drawn;
}

} // namespace LocalStorage
