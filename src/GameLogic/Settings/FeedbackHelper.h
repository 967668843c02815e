#pragma once

#include "GameBase/Namespaces.h"

#include <string>
#include <string_view>

/// The mail to support: the player's words, then what identifies the player and the build.
namespace GameLogic::FeedbackHelper {

/// Whether the deployment names an address to write to.
bool IsAvailable();

/// Opens the mail in the player's mail program. False without an address, or when there is no such program.
bool OpenEmail(std::string_view userInput);

std::string GetAdditionalFeedbackInfo();
/// The device and the build; it needs no player.
std::string GetStaticInfo();
std::string GetUserGameInfo();

} // namespace GameLogic::FeedbackHelper
