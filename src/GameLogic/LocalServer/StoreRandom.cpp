/*
 * Sorts store slots into groups, draws from each group at random without repeats, and joins the
 * draws into one list. Slots have to be inserted before the draw, and GetResult gives what the
 * last draw left. The groups keep pointers to the rows, so the rows must outlive them.
 */
#include "GameLogic/LocalServer/StoreRandom.h"

#include "Platform/Core/Random.h"

namespace LocalStorage {

void StoreRandom::Random() {
    if (_totalList.empty() || _getCount <= 0)
        return;
    _resultList.clear();
    // Picks are erased from a copy, so none comes twice and the group stays whole for the next
    // draw.
    std::vector<const DRStore*> left = _totalList;
    _getCount = std::min(_getCount, static_cast<int>(left.size()));
    while (!left.empty() && std::ssize(_resultList) < _getCount) {
        const auto picked = left.begin() + Platform::Random::Shared().Range(0, static_cast<int>(left.size()));
        _resultList.push_back(*picked);
        left.erase(picked);
    }
    std::ranges::sort(_resultList, {}, &DRStore::Id);
}

void StoreRandomMgr::Insert(const DRStore& store) {
    if (store.RandomGroup < 1)
        return;
    // A group is created by its first slot, so the RandomCount of later slots is not looked at.
    const auto group =
        std::ranges::find_if(_mStoreRandoms, [&](auto& other) { return other.IsSameGroup(store.RandomGroup); });
    (group != _mStoreRandoms.end() ? *group : _mStoreRandoms.emplace_back(store.RandomGroup, store.RandomCount))
        .Insert(store);
}

void StoreRandomMgr::Random() {
    for (StoreRandom& group : _mStoreRandoms)
        group.Random();
}

std::vector<const DRStore*> StoreRandomMgr::GetResult() const {
    std::vector<const DRStore*> drawn;
    for (const StoreRandom& group : _mStoreRandoms)
        std::ranges::copy(group.ResultList(), std::back_inserter(drawn));
    return drawn;
}

} // namespace LocalStorage
