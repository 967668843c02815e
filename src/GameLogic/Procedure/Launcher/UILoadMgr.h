#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Object.h"

#include <functional>
#include <string>

/// The launcher's screens. They are not forms and make no sound, because both need the tables, and these screens have
/// to work when the tables are what failed.
namespace GameLogic::UILoadMgr {

struct MessageBox {
    std::string text;
    /// In small print.
    std::string detail;
    /// Of the two actions; one of them runs, after the box has closed.
    Owner owner;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
};

/// Offers to retry or to quit.
void ShowMessageBox(MessageBox box);

/// The terms of use and the privacy policy.
void ShowPolicy(std::function<void()> onAccept);

/// Lets a player who cannot get into the game write to its makers.
void ShowNativeFeedBack();

} // namespace GameLogic::UILoadMgr
