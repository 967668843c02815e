/*
 * Carries ropes in batches to the cache row, from the holding row for a Clear or from the boards
 * for a Hammer. Each batch is one timeline owned by `_attempt`, and both kinds close in
 * `EndTransfer`, which books ropes onward, lets taps in again and looks for a loss. `_isClearDue`
 * covers a Clear's wait for the row and `_isClearAnim` the batch itself; of the two, only the
 * second refuses taps.
 */
#include "GameLogic/Screw/Rope/RopeManager.h"

#include "GameLogic/Screw/Rope/RopeCacheOrder.h"
#include "GameLogic/Screw/Rope/RopeOrder.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {

using namespace RopeCommon;

namespace {

/// The ropes of a batch leave for the cache row one after another.
constexpr float BatchInterval = 0.05f;

} // namespace

void RopeManager::UseToolFunc(LevelToolType, bool isUse) {
    _isUseTool = isUse;
    CheckGameOver();
}

void RopeManager::ClearTmpOrder() {
    if (!_tempOrder->CanClear())
        return;
    _isClearDue = true;
    _cacheOrder->SlideIn([this] { PlayClearTransfer(); });
}

void RopeManager::PlayClearTransfer() {
    _isClearDue = false;
    _isClearAnim = true;

    std::vector<Ref<RopeTempRope>> slots(_tempOrder->Contents().rbegin(), _tempOrder->Contents().rend());
    // Slots that cannot give up their rope are left out before counting, so `total` and `index`
    // describe just the ropes that travel.
    std::erase_if(slots, [](auto slot) { return !slot->CanRopeAnim(); });
    const int total = static_cast<int>(slots.size());

    const Sequence transfer = Tweens::Sequence(_attempt);
    for (int index = 0; index < total; ++index) {
        const Ref<RopeTempRope> slot = slots[index];
        // Every slot is reserved now, though its rope leaves later: of three, at 0, 0.05 and 0.1
        // s, with the end at 0.15 s.
        slot->Reserve();
        transfer
            .AppendCallback([this, slot, total, index] {
                const Vec2 start = slot->Ball()->GetNode().Position();
                _cacheOrder->AddRopeAnim(_cacheOrder->AddRopeByColor(slot->Color()), start, total, index);
                _tempOrder->RemoveRopeAnim(*slot);
            })
            .AppendInterval(BatchInterval);
    }
    transfer.AppendCallback([this, total] { EndTransfer(total == 0); });
}

void RopeManager::ClearBoardColor(const std::vector<HammerScrewInfo>& screwInfos) {
    _isClearAnim = true;
    _cacheOrder->SlideIn();

    std::vector<HammerScrewInfo> screws = screwInfos;
    std::erase_if(screws, [](const HammerScrewInfo& screw) { return screw.color == ColorIndex::Unknown; });
    const int total = static_cast<int>(screws.size());

    const Sequence transfer = Tweens::Sequence(_attempt);
    for (int index = 0; index < total; ++index) {
        transfer
            .AppendCallback([this, screw = screws[index], total, index] {
                _cacheOrder->AddRopeAnim(_cacheOrder->AddRopeByColor(screw.color), screw.pos, total, index);
            })
            .AppendInterval(BatchInterval);
    }
    transfer.AppendInterval(CacheOrderToOrderTimeSingle).AppendCallback([this, total] { EndTransfer(total == 0); });
}

void RopeManager::EndTransfer(bool wasEmpty) {
    // Otherwise the batch's last rope sends the row back.
    if (wasEmpty)
        _cacheOrder->SlideOut();
    // An order may have arrived while the ropes were in neither row.
    CheckCacheRope();
    // Ropes that can go on are booked before taps return and before the loss is judged.
    _isClearAnim = false;
    CheckGameOver();
}

void RopeManager::ReviveFunc() {
    _listener->ReviveFunc(DuringAttempt([this] {
        _inRevive = false;
        // The row stays full until the effect gets to its Clear, and must not lose the level again meanwhile.
        _isClearDue = true;
        _listener->UseGoodFunc(LevelToolType::Clear, DuringAttempt([this] {
                                   // Lowered first because `ClearTmpOrder` raises it again only
                                   // when `CanClear` agrees; its early return would otherwise
                                   // leave the flag up.
                                   _isClearDue = false;
                                   ClearTmpOrder();
                               }));
    }));
}

void RopeManager::SetTempOrder(const std::vector<ColorIndex>& list) {
    _tempOrder->SetTempOrder(list);
}

} // namespace GameLogic
