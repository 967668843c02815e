// The daily draw of the store slots that take turns.

#include "GameLogic/LocalServer/StoreRandom.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace LocalStorage;
using testing::ElementsAre;
using testing::IsEmpty;

class StoreDraw : public EngineTest {};

// Keeps the order of the input, since the tests check the order of a draw as well as its content.
std::vector<int> Ids(const std::vector<const DRStore*>& stores) {
    std::vector<int> ids;
    for (const DRStore* store : stores)
        ids.push_back(store->Id);
    return ids;
}

TEST_F(StoreDraw, EachGroupDrawsDistinctSlotsByIdInTheOrderTheGroupsAppeared) {
    // Group 2 comes first and draws 3 of 5; its later rows cannot change that. Group 1 asks for more than it has.
    const std::vector<DRStore> rows{
        {.Id = 15, .RandomGroup = 2, .RandomCount = 3},
        {.Id = 4, .RandomGroup = 1, .RandomCount = 9},
        {.Id = 12, .RandomGroup = 2, .RandomCount = 5},
        {.Id = 20},
        {.Id = 11, .RandomGroup = 2},
        {.Id = 1, .RandomGroup = 1},
        {.Id = 14, .RandomGroup = 2},
        {.Id = 13, .RandomGroup = 2},
    };
    // Gathers what group 2 drew over all rounds. With even draws of 3 from 5, a given slot stays
    // out of all 20 with a chance of 0.4^20, about one in a hundred million.
    std::set<int> seen;
    for (int day = 0; day < 20; ++day) {
        StoreRandomMgr groups;
        for (const DRStore& row : rows)
            groups.Insert(row);
        // Inserting alone yields nothing; the result exists only after Random.
        EXPECT_THAT(groups.GetResult(), IsEmpty());
        groups.Random();
        const std::vector<int> ids = Ids(groups.GetResult());
        // Three from group 2 and two from group 1; row 20 has no group and is not drawn. The check
        // must stop the test, because the iterators below step three past the beginning.
        ASSERT_EQ(ids.size(), 5u);
        EXPECT_TRUE(std::ranges::is_sorted(ids.begin(), ids.begin() + 3));
        EXPECT_EQ(std::set(ids.begin(), ids.begin() + 3).size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(ids[i] >= 11 && ids[i] <= 15) << ids[i];
        // Group 1 has only two rows for its count of 9, so both come out, sorted by id although 4
        // went in first.
        EXPECT_THAT(std::vector(ids.begin() + 3, ids.end()), ElementsAre(1, 4));
        seen.insert(ids.begin(), ids.begin() + 3);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(StoreDraw, GroupShrinksItsCountToItsSizeAndDrawsNoneWhenAskedForNone) {
    const DRStore first{.Id = 7}, second{.Id = 3};
    StoreRandom group(1, 9);
    group.Insert(first);
    group.Insert(second);
    group.Random();
    EXPECT_EQ(group.GetCount(), 2);
    EXPECT_THAT(Ids(group.ResultList()), ElementsAre(3, 7));
    // Drawing leaves the full list in insertion order; only the result is sorted.
    EXPECT_THAT(Ids(group.TotalList()), ElementsAre(7, 3));

    StoreRandom none(1, 0);
    none.Insert(first);
    none.Random();
    EXPECT_THAT(none.ResultList(), IsEmpty());
}

} // namespace
} // namespace Testing
