#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/TbStore.h"

namespace LocalStorage {

/// A group of store slots, of which a number are drawn each day.
class StoreRandom {
public:
    StoreRandom(int groupId, int getCount) : _groupId(groupId), _getCount(getCount) {}

    bool IsSameGroup(int groupId) const { return groupId >= 0 && groupId == _groupId; }
    void Insert(const DRStore& store) { _totalList.push_back(&store); }
    /// Draws distinct slots, all of them when there are too few, and returns them by ascending id.
    std::vector<const DRStore*> Random() const;

private:
    int _groupId;
    int _getCount;
    std::vector<const DRStore*> _totalList;
};

/// Sorts slots into their groups. The first slot of a group decides how many are drawn from it.
class StoreRandomMgr {
public:
    /// Ignores a slot that is always on sale.
    void Insert(const DRStore& store);
    /// The draws of all groups, in the order in which the groups first appeared.
    std::vector<const DRStore*> Random() const;

private:
    std::vector<StoreRandom> _groups;
};

} // namespace LocalStorage
