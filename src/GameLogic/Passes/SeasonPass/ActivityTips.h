#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

/// Describes a function that is not unlocked yet. It opens with the function's `const DRGameFunc*`.
class UIActivityPreview : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Ref<Text> _title;
    Ref<Text> _description;
    Ref<Image> _image;
};

enum class SettleTipType { PetArenaRank, ShipOrderRank };
ENUM_NAMES(SettleTipType, PetArenaRank, ShipOrderRank);

struct UISettleTipOpenData {
    SettleTipType Type = SettleTipType::PetArenaRank;
    int64_t EndTimeStamp = 0; ///< The server's Unix seconds.
    std::string SettleName;
};

/// Says, once a day, that a ranking is about to be settled, and closes when it is.
class UISettleTip : public BaseDialog {
public:
    /// False during a guide, and when this kind of tip has been shown today.
    static bool TryOpenSettleTip(SettleTipType type, int64_t endTimeStamp, std::string settleName);

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Ref<Text> _countDownText;
    Ref<Text> _descText;
};

/// Marks the node of a "how to play" picture.
class UIHowToProccess : public Component {};

} // namespace GameLogic
