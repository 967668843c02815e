#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace GameLogic {

/// The names of the launcher's screens, which are also those of their templates under "Launcher/".
namespace UIDefine {
/// Offers to retry or to quit.
inline constexpr std::string_view UILoadTip = "UILoadTip";
/// The terms of use and the privacy policy.
inline constexpr std::string_view UIPolicy = "UIPolicy";
/// Lets a player who cannot get into the game write to its makers.
inline constexpr std::string_view UINativeFeedBack = "UINativeFeedBack";
} // namespace UIDefine

/// The launcher's screens. They are not forms and make no sound, because both need the tables, and these screens have
/// to work when the tables are what failed.
namespace UILoadMgr {

/// The data of `UILoadTip`.
struct MessageBox {
    std::string text;
    /// In small print.
    std::string detail;
    /// Of the two actions; one of them runs, after the box has closed.
    Owner owner;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    /// A third action, offered only when it is set.
    std::function<void()> onStartAnew;
};

/// The data of `UIPolicy`.
struct Policy {
    std::function<void()> onAccept;
};

/// What a screen is shown with; `UINativeFeedBack` takes nothing.
using ScreenData = std::variant<std::monostate, MessageBox, Policy>;

/// Shows the launcher screen of that name. An unknown name, or data of another screen, is an error.
void Show(std::string_view name, ScreenData data = {});

} // namespace UILoadMgr
} // namespace GameLogic
