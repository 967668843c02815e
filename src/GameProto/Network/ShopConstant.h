#pragma once

namespace GameProto {

/// The kinds of limited gift, as `LimitGiftItemData.Tag` names them.
namespace LimitGiftConstant {
inline constexpr char Live[] = "live";
inline constexpr char Coin[] = "coin";
inline constexpr char Slot[] = "slot";
inline constexpr char Goods[] = "goods";
inline constexpr char Level[] = "level";
inline constexpr char Task[] = "task";
} // namespace LimitGiftConstant

/// Where a purchase came from, how its screen was opened, and the tab it was on.
namespace ShopConstant {
inline constexpr char FROM_HOME[] = "home";
inline constexpr char FROM_SCREW[] = "screw";
inline constexpr char OPEN_AUTO[] = "auto";
inline constexpr char OPEN_CLICK[] = "click";
inline constexpr char TAB_LIMITGIFT[] = "LimitGift";
inline constexpr char TAB_BANK[] = "Bank";
inline constexpr char TAB_BANK_LIVE[] = "Live";
inline constexpr char TAB_BANK_COIN[] = "Coin";
} // namespace ShopConstant

} // namespace GameProto
