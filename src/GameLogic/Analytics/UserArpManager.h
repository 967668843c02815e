#pragma once

#include "GameBase/EnumNames.h"

#include <string>

/// Adds up the revenue that this install has brought, and tells the attribution of each milestone once. Amounts are US
/// dollars, exact to nine decimals.
namespace GameLogic::UserArpManager {

/// A milestone reads these as flags.
enum class ArpType { NONE = 0, AD = 1, IAP = 2 };
ENUM_NAMES(ArpType, NONE, AD, IAP);

/// A negative amount counts as 0.
void RecordArp(ArpType type, double amount);
/// A price from the tables: 0.99f adds exactly 0.99.
void RecordArp(ArpType type, float amount);

/// 0 when nothing readable is stored.
double GetCurrentArpValue(ArpType type);
void SetCurrentArpValue(ArpType type, double total);

// Milestones of other counts.

struct UserAdIpuEvent {
    std::string name;
    std::string token;
    int targetCount = 0;
};

void CheckAdIpuEvent(const UserAdIpuEvent& milestone, int adCount);
/// The tokens of these two are deployment settings.
void CheckAdShownMilestones(int adCount);
void CheckFameMilestones(int fame);

} // namespace GameLogic::UserArpManager
