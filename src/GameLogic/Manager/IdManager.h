#pragma once

#include "GameBase/Singleton.h"

#include <algorithm>
#include <cstdint>

namespace GameLogic {

/// Makes ids for single instances of a goods: a running prefix, with the goods id in the low eight decimal digits.
class IdManager : public Singleton<IdManager> {
public:
    static constexpr int64_t GoodsDigits = 100'000'000;

    /// 0 for a goods id below 1.
    int64_t GetNewId(int goodsId) { return goodsId < 1 ? 0 : GetNewIdWithPrefixOnly() + goodsId; }

    int64_t GetNewIdWithPrefixOnly() {
        _lastId += _lastId % 2 == 0 ? 3 : 2;
        return _lastId * GoodsDigits;
    }

    /// Makes sure that a prefix restored from storage is not handed out again.
    void CheckLastId(int64_t lastId) { _lastId = std::max(_lastId, lastId); }

    static int GetGoodsIdFromCid(int64_t cid) { return static_cast<int>(cid % GoodsDigits); }
    static int64_t ReplaceGoodsIdOfCid(int64_t cid, int newGoodsId) { return cid - cid % GoodsDigits + newGoodsId; }

private:
    int64_t _lastId = 10000;
};

} // namespace GameLogic
