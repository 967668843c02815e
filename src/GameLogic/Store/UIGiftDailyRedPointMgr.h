#pragma once

#include "GameBase/Singleton.h"
#include "GameProto/Network/Messages.h"

#include <optional>
#include <vector>

namespace GameLogic {

/// A daily gift that was still to come when the gift data was last seen, and when it comes.
struct UGD_Item {
    int32_t SlotId = 0;
    int64_t Ts = 0;
};

struct UGD_Data {
    /// When the entries were last cleared for a new day.
    int64_t ResetTime = 0;
    /// At most one for each slot.
    std::vector<UGD_Item> Datas;

    /// False, and the first show time stays, when the slot has an entry already.
    bool TryAdd(int32_t slotId, int64_t showTs);
    /// Removes, from the last entry to the first, those whose time has come; whether any was.
    bool TryRemove();
};

/// The red points of the daily gifts. A gift that is not yet on show is remembered when the gift data arrives, and
/// marked from its show time until the daily gift popup next lists the gifts; a new server day drops every mark at the
/// first use. Kept in the preferences as JSON whose members follow the fields' order, and written back on each change.
class UIGiftDailyRedPointMgr : public Singleton<UIGiftDailyRedPointMgr> {
public:
    static constexpr const char* SaveKey = "UIGiftDailyRedPointMgr_Data_Key";

    /// Loads the saved marks once, then drops them if the day has changed.
    virtual void Init();
    void CacheRedPoint(const google::protobuf::RepeatedPtrField<PlayerGiftDailyInfo>* infos);
    bool HasAnyRed() const;
    bool IsNeedShowRed(int slotId) const;
    void ClearShowingRedPoint();
    void CheckRemoveOnDailyReset();
    void Save() const;

    const std::optional<UGD_Data>& Data() const { return _data; }

protected:
    /// Loads the marks, takes the gift data already received, and hears every gift data reply for the rest of the run.
    void OnFirstUse() override;

private:
    std::optional<UGD_Data> _data;
};

} // namespace GameLogic
