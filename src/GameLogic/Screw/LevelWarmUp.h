#pragma once

#include <string>
#include <vector>

namespace Platform {
class Node;
}

namespace GameLogic {
struct PsdExportData;
}

namespace GameLogic::LevelWarmUp {

/// Starts decoding, while home closes, the sprites of the level that it is about to start, in the order in which its
/// first frames show them: its scene, which the cache still holds after the first level of a run, every colour's screw
/// head, and its boards, those of its top layers first; and the sounds of its play. A cycle level is built from
/// the one it borrows. Once the level's board is there, after the first level of a run, the level is built on it
/// ahead too, from the same parsed template, and only dealt in the frame that shows it (`LevelDirector::BuildSoon`).
void DecodeComingLevel();

/// The sprites that the colours of a level's picture bring: its screws' heads and its orders. The deal picks among
/// these, so they are known before it is made; a picture's special parts have no screws.
std::vector<std::string> ColourSprites(const PsdExportData& picture);
/// Once the picture of the level being entered is read, some frames before its boards are placed: starts decoding its
/// colours' sprites into the room that the sprite cache has, so that the frame that deals them neither decodes nor
/// uploads them; what finds no room is let go at once. Called again after the frame that first shows the boards, for
/// the orders of a level that shows them only later.
void DecodeColours(const PsdExportData& picture);

/// The sprites that the images under a node show, inactive ones too.
std::vector<std::string> ImageSprites(const Platform::Node& node);
/// For a sign that the level's start shows after its boards, such as the banner of a hard level, which lies unshown in
/// the scene until then: starts decoding what its images show into the room that the sprite cache has, as
/// `DecodeColours` does, so that the frame that brings the sign in finds it in place.
void DecodeSign(const Platform::Node& sign);

} // namespace GameLogic::LevelWarmUp
