// The operations that Tables.schema declares with `method`.

#include "GameProto/GenConfig/TbLevel.h"

namespace GameConfig {

// The last row in file order whose Exp is at most `exp` wins: of 0, 100 and 300, 150 picks 100.
// Below them all, the first row stands in.
const DRLevel* TbLevel::FindLevelByExp(long long exp) const {
    const DRLevel* reached = DataList().empty() ? nullptr : &DataList().front();
    for (const DRLevel& row : DataList()) {
        if (row.Exp <= exp)
            reached = &row;
    }
    return reached;
}

int TbLevel::GetLevelNumByExp(long long exp) const {
    const DRLevel* row = FindLevelByExp(exp);
    return row ? row->Id : 1;
}

} // namespace GameConfig
