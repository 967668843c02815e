#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Gpu;
class Texture;
struct Sprite;
struct AtlasTile;
struct DriverState;

/// Does, behind a loading screen, what would otherwise hold up the frame that first needs it: the sprite cache's
/// memory, the driver's building of code for the states that frames draw in, the Latin glyphs and large pictures.
/// Nothing depends on it.
namespace WarmUp {

/// The work begins after the first frame has been shown. `pictures` are sprites with a texture of their own, which
/// then stays for the rest of the run.
void Start(std::initializer_list<std::string_view> pictures);

/// Told by a host that knows its window before the first frame: how many of the window's pixels a design pixel takes.
void ExpectScale(float scale);
/// Starts decoding at once, on other threads, those of these sprites that have a texture of their own, while the
/// first screen is made: that frame then only uploads them. Unknown names and atlas sprites are passed over, and
/// without `ExpectScale` nothing is done.
void DecodeFirst(std::span<const std::string> sprites);

/// Starts decoding the pixels of these sprites on other threads, for a screen that is about to be shown, such as the
/// boards of the level being entered: the frame that first shows them then only uploads them. Unknown names and sprites
/// with a texture of their own are passed over; what is not shown before the next call is dropped. A new screen's
/// worth comes once the screen shown has closed: the first frame that no longer shows that starts the sprite cache
/// over, and the frames after it fill those sprites in ahead of theirs.
void DecodeAhead(std::span<const std::string> sprites);

/// Notes the atlas sprites that the latest drawn frame showed, as those of a screen that is being left.
void RememberScreen(std::string_view screen);
/// For that screen's coming back: starts decoding what it showed when it was last left, as `DecodeAhead` does, and
/// drops what earlier calls decoded and nothing has shown since. The frames of the screen that closes meanwhile give
/// those sprites their places in the sprite cache, low and together, in room that they no longer show, and fill them,
/// so that the frame that shows the screen again neither uploads them nor starts the cache over. Nothing is done for a
/// screen never left.
void DecodeRemembered(std::string_view screen);

/// For what a later frame will make, such as a dialog that has been asked for: starts decoding these sprites on other
/// threads, pictures of their own too, and keeps what earlier calls have begun. The frame that first shows them only
/// uploads them; a picture that no frame shows soon is dropped.
void DecodeSoon(std::span<const std::string> sprites);
/// The same for the sprites of a template; one that does not exist or cannot be read is passed over here.
void DecodeSoonSpritesOf(std::string_view templateName);
/// The same for textures, such as those that a component's fields hold; those made at run time are passed over.
void DecodeSoonPictures(std::span<const std::shared_ptr<const Texture>> pictures);

/// What the calls of `DecodeSoon` and its kin in the present frame have asked for.
struct SoonDecoded {
    std::vector<const AtlasTile*> tiles;
    std::vector<const Texture*> pictures;
};
/// The same for sprites found already, such as those that a form shows once it has opened; returns what of them it
/// has asked for.
SoonDecoded DecodeSoon(std::span<const std::shared_ptr<const Sprite>> sprites);
/// Takes what those calls have asked for so far in this frame, for a form that will show it: what was asked for in
/// earlier frames is not in it.
SoonDecoded TakeAskedSoon();
/// Whether a frame could show it now without decoding or placing any of it itself (`GpuTextures::AreInPlace`).
bool IsInPlace(const SoonDecoded& asked);
/// Has what of it no thread ahead has begun decoded on threads of the frames' own priority (`GpuTextures::Hurry`).
void Hurry(const SoonDecoded& asked);
/// Up to the next drawn frame, what the sprite cache holds of it is put out only for want of other room
/// (`SpriteCache::KeepShown`): the frame that first shows it would otherwise give the places of what it shows later in
/// its list to what it shows first, and decode those again.
void KeepShown(const SoonDecoded& asked);

/// For atlas sprites that a coming frame of the present screen shows, such as the colours that a level's deal picks
/// among: decodes them on another thread, beside what earlier calls have begun, and the drawn frames after their
/// decoding give them places in the sprite cache and fill them, a few a frame. One that finds no room there is let go
/// at once, and the frame that shows it decodes it, so that nothing decoded waits; what the cache holds is kept, and a
/// frame that starts the cache over moves what it shows of them with their pixels. Pictures of their own are passed
/// over.
void DecodeIntoRoom(std::span<const std::string> sprites);

/// For screens that the player may ask for next, such as the dialogs that home's buttons open: decodes the atlas
/// sprites of their templates (and of the templates that their fields name) on another thread, once the work asked
/// for before is done, in parts of about what a frame fills in, each once the part before has its places. The frames
/// in between give the sprites their places in the sprite cache and fill them, so that the frame that first shows such
/// a screen neither decodes nor uploads them. Only room that no frame has used for a while is taken; what finds none
/// is let go, and nothing that an earlier part placed is put out for it. It replaces the templates of the call before,
/// and `DecodeAhead` or `DecodeRemembered`, for a new screen, ends it. What the templates' active nodes show comes
/// first, as the room seldom holds all: then `sprites`, atlas sprites that such a screen shows though no template names
/// them (those its tables name), and then the rest of the templates. The first template is the screen that the player
/// most often asks for next: what its active nodes show, once placed, stays in the cache as though shown, until the
/// next call or a new screen.
void DecodeWhileIdle(std::vector<std::string> templates, std::span<const std::string> sprites = {});

/// Whether all that the latest `DecodeWhileIdle` asked for has been decoded and placed, or let go.
bool DoneWhileIdle();

/// One small piece of the work, at the end of a drawn frame.
void Step(Gpu& gpu);
/// In a frame that a host does not draw, as its picture is unchanged: the pieces of `Start` go on, so that the idle
/// frames of a loading screen that stays as it is take them.
void StepUndrawn(Gpu& gpu);
/// Before a drawn frame's own drawing: draws in the next of `DriverStates`, or in a few of them, with nothing shown, so
/// that no later frame waits for the driver to build its code for them. The first frame after `Start` draws in only
/// those that the loading screen's first frame shows, while its pictures are still being decoded; the rest come from
/// the second on.
void DrawStates(Gpu& gpu);
/// The states that the game's screens draw in, beside their shaders: what a run of every screen drew in.
std::span<const DriverState> DriverStates();

} // namespace WarmUp

} // namespace Platform
