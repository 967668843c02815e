#pragma once

#include "GameMain/Constant.h"

#include <string>

namespace GameProto {

/// An event argument that knows the number of its event.
struct BaseArgs {
    explicit BaseArgs(int eventId = 0) : _eventId(eventId) {}
    virtual ~BaseArgs() = default;

    int Id() const { return _eventId; }
    int EventId() const { return _eventId; }
    virtual void SetEventId(int eventId) { _eventId = eventId; }
    /// Resets what the argument carries, for reuse.
    virtual void Clear() {}

private:
    int _eventId;
};

/// The argument of one event only.
template <int FixedId>
struct FixedArgs : BaseArgs {
    FixedArgs() : BaseArgs(FixedId) {}
    void SetEventId(int) final {}
};

/// The player tapped an avatar or a frame.
struct HeadSelectArgs : FixedArgs<Events::HeadSelectUpdated.value> {
    static constexpr int AvatarType = 0;
    static constexpr int FrameType = 1;

    HeadSelectArgs(int chosenId, int chosenType) : id(chosenId), type(chosenType) {}
    void Clear() override { id = type = 0; }

    int id;
    int type;
};

struct UGUIFormCloseArgs : FixedArgs<Events::UGUIFormClose.value> {
    explicit UGUIFormCloseArgs(int id) : formId(id) {}

    int formId;
};

struct PKRefreshDefenseRoleNotifyArgs : FixedArgs<Events::PKRefreshDefenseRoleNotify.value> {
    explicit PKRefreshDefenseRoleNotifyArgs(int id) : sceneId(id) {}
    void Clear() override { sceneId = 0; }

    int sceneId;
};

struct PKStoreGiftBuySuccessNotifyArgs : FixedArgs<Events::PKStoreGiftBuySuccessNotify.value> {
    explicit PKStoreGiftBuySuccessNotifyArgs(std::string key) : productKey(std::move(key)) {}
    void Clear() override { productKey.clear(); }

    std::string productKey;
};

/// Its number comes from its type, as it has none among the game's events.
struct WardrobeTestArgs : BaseArgs {
    WardrobeTestArgs() : BaseArgs(static_cast<int>(typeid(WardrobeTestArgs).hash_code())) {}

    std::string remark;
};

} // namespace GameProto
