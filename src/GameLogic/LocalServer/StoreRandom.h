#pragma once

#include "GameBase/Namespaces.h"
#include "GameProto/GenConfig/TbStore.h"

namespace LocalStorage {

/// A group of store slots, of which a number are drawn each day.
class StoreRandom {
public:
    StoreRandom() = default;
    StoreRandom(int groupId, int getCount) : _groupId(groupId), _getCount(getCount) {}

    int GroupId() const { return _groupId; }
    /// How many to draw; a draw lowers it to the size of the group.
    int GetCount() const { return _getCount; }
    /// The group's slots in the order in which they joined.
    const std::vector<const DRStore*>& TotalList() const { return _totalList; }
    /// The last draw, by ascending id.
    const std::vector<const DRStore*>& ResultList() const { return _resultList; }

    bool IsSameGroup(int groupId) const { return groupId >= 0 && groupId == _groupId; }
    void Insert(const DRStore& store) { _totalList.push_back(&store); }
    /// Draws distinct slots, all of them when there are too few. An empty group, or one that is to draw none, keeps
    /// its last draw.
    void Random();

private:
    int _groupId = 0;
    int _getCount = 0;
    std::vector<const DRStore*> _totalList;
    std::vector<const DRStore*> _resultList;
};

/// Sorts slots into their groups. The first slot of a group decides how many are drawn from it.
class StoreRandomMgr {
public:
    /// Ignores a slot that is always on sale.
    void Insert(const DRStore& store);
    /// Draws every group.
    void Random();
    /// The draws of all groups, in the order in which the groups first appeared.
    std::vector<const DRStore*> GetResult() const;

private:
    std::vector<StoreRandom> _mStoreRandoms;
};

} // namespace LocalStorage
