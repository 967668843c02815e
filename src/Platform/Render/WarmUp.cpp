#include "Platform/Render/WarmUp.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Gpu.h"
#include "Platform/Render/GpuTextures.h"
#include "Platform/Render/SpriteCache.h"
#include "Platform/Render/TextureFiles.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Text/GlyphAtlas.h"

#include <deque>
#include <map>
#include <unordered_set>

namespace Platform {

namespace {

constexpr char32_t GlyphsPerStep = 8;
/// The steps of `Start` go on in a frame for about this long, and for one at the least.
constexpr double StepsMsPerFrame = 4;
/// The first frame is best shown soon, and the second is where a start-up's first steps run, which lead to what it
/// waits for behind the loading screen: the steps begin in the third, the sprite cache's memory first, which the
/// system takes tens of milliseconds to hand over and clear.
constexpr int QuietFrames = 2;
/// Between the parts of `DecodeWhileIdle`, at the least.
constexpr int FramesPerPart = 4;

/// Each is called again in the next frame until it answers true.
PerRun<std::deque<std::function<bool(Gpu&)>>> steps;
/// Frames still to pass before the first of them.
PerRun<int> quietFrames;
/// Of `DecodeWhileIdle`, after the steps: the templates still to list for what their active nodes show, the sprites
/// that no template names, the templates still to list whole, the tiles of the latest list still to decode, those
/// listed before, and the frames since the latest part.
struct Idle {
    std::deque<std::string> templates;
    std::vector<std::string> sprites;
    std::deque<std::string> wholeTemplates;
    std::deque<const AtlasTile*> tiles;
    std::unordered_set<const AtlasTile*> listed;
    int frames = FramesPerPart;
    bool isFirstListed = false;
};
PerRun<Idle> idle;

struct Window {
    std::optional<float> scale;
};
PerRun<Window> window;

/// What `DecodeSoon` and its kin asked for in the frame of `frame`.
struct AskedSoon {
    WarmUp::SoonDecoded asked;
    std::int64_t frame = -1;
};
PerRun<AskedSoon> askedSoon;

WarmUp::SoonDecoded& AskedThisFrame() {
    AskedSoon& asked = *askedSoon;
    if (std::exchange(asked.frame, Time::Frame()) != Time::Frame())
        asked.asked = {};
    return asked.asked;
}

/// By name, the atlas tiles that a screen showed when it was last left.
PerRun<std::map<std::string, std::vector<const AtlasTile*>, std::less<>>> remembered;

/// Of `DrawStates`: the next to draw in, and the frames drawn since the work began.
struct States {
    std::size_t next = 0;
    std::optional<int> frames;
};
PerRun<States> states;
/// Drawing in states goes on in a frame for about this long, and for one state at the least: building the code of
/// one takes tens of milliseconds, and finding it in the driver's disk cache less than one.
constexpr double StatesMsPerFrame = 4;
/// The first frame draws in these before its own drawing waits for its pictures, which other threads decode
/// meanwhile; the driver's building of their code would otherwise come after that wait, in the same frame.
constexpr std::size_t FirstFrameStates = 2;

using Sampling = DriverState::Sampling;
using enum DriverState::Feature;
using enum DriverState::Stencil;
/// How the game's textures are held: the sprite cache, 4,064 texels wide with its smaller copies; the glyphs' distance
/// fields; a backdrop, or another picture of one level; and a picture with smaller copies, such as the logo or a
/// painting read from a file.
constexpr Sampling Cache{.isPowerOfTwo = {false, true}, .hasCopies = true};
constexpr Sampling CacheOneLevel{.isPowerOfTwo = {false, true}, .hasCopies = true, .isOneLevel = true};
constexpr Sampling Fields{.isOneChannel = true, .isPowerOfTwo = {true, true}};
constexpr Sampling Backdrop{};
constexpr Sampling Picture{.hasCopies = true};
constexpr Sampling PictureOneLevel{.hasCopies = true, .isOneLevel = true};

/// In the order in which a run first drew in them, from the loading screen on: what the bench's runs and the
/// scenarios drew in, every screen of the game among them. The bench names any other that a run draws in. The first
/// `FirstFrameStates` are the loading screen's first frame: its backdrop, unblended, and its logo.
const std::vector<DriverState> GameStates{
    {.picture = Backdrop, .blends = false},
    {.picture = PictureOneLevel},
    {.program = Glyphs, .picture = Fields},
    {.picture = CacheOneLevel},
    {.picture = Cache},
    {.program = Untextured},
    {.picture = Backdrop},
    {.program = SoftClip, .picture = CacheOneLevel},
    {.program = SoftClip, .picture = Cache},
    {.program = Glyphs | SoftClip, .picture = Fields},
    {.program = Adjust | SoftClip, .picture = CacheOneLevel},
    {.program = Mask, .picture = CacheOneLevel, .writesColour = false, .stencil = Writes},
    {.picture = CacheOneLevel, .stencil = Outside},
    {.picture = Picture},
    {.program = ShapeClip | Untextured, .shape = Cache},
    {.program = SoftClip, .picture = PictureOneLevel},
    {.program = ShapeClip, .picture = CacheOneLevel, .shape = Cache},
    {.program = ShapeClip, .picture = Cache, .shape = Cache},
    {.program = Adjust, .picture = CacheOneLevel},
    {.program = Mask, .picture = Cache, .writesColour = false, .stencil = Writes},
    {.picture = Cache, .stencil = Outside},
    {.program = Adjust, .picture = Cache},
    {.program = Glyphs | Adjust, .picture = Fields},
    {.program = SoftClip | ShapeClip, .picture = CacheOneLevel, .shape = Cache},
    {.program = SoftClip, .picture = Backdrop},
};

void AddPreload(TexturePtr texture) {
    steps->push_back([texture](Gpu& gpu) { return gpu.Preload(*texture); });
}

/// Has the system hand over, now, the memory in which a level's sprites will be decoded; the heap keeps it.
void AddDecodingRoom() {
    constexpr int Blocks = 12;
    static constexpr int Side = 512;
    steps->push_back([blocks = std::vector<Bitmap>()](Gpu&) mutable {
        blocks.emplace_back(Side, Side);
        return blocks.size() == Blocks;
    });
}

void AddGlyphs(char32_t first, char32_t last) {
    steps->push_back([next = first, last](Gpu& gpu) mutable {
        std::u32string text;
        while (next <= last && text.size() < GlyphsPerStep)
            text += next++;
        GlyphAtlas& atlas = GlyphAtlas::Current();
        for (const ShapedGlyph& glyph : atlas.Shape(text))
            atlas.ImageOf(glyph);
        return gpu.Preload(*atlas.Texture()) && next > last;
    });
}

/// Several in a frame while they are quick, as the glyphs' and the decoding room's are, so that they end early behind
/// the loading screen; one that waits, as for a picture's decoding, is asked again in the next frame.
void RunSteps(Gpu& gpu) {
    if (*quietFrames > 0) {
        --*quietFrames;
        return;
    }
    for (const double start = DrawingWork::ClockMs(); !steps->empty() && steps->front()(gpu);) {
        steps->pop_front();
        if (DrawingWork::ClockMs() - start >= StepsMsPerFrame)
            break;
    }
}

} // namespace

void WarmUp::Start(std::initializer_list<std::string_view> pictures) {
    *states = {.frames = 0};
    *quietFrames = QuietFrames;
    AddPreload(SpriteCache::Current().Texture());
    for (const std::string_view name : pictures)
        AddPreload(Sprites::LooseTexture(name));
    AddGlyphs(U'!', U'~');
    AddDecodingRoom();
}

void WarmUp::ExpectScale(float scale) {
    window->scale = scale;
}

void WarmUp::DecodeFirst(std::span<const std::string> sprites) {
    if (!window->scale)
        return;
    std::vector<const Texture*> pictures;
    for (const std::string& name : sprites) {
        if (const SpritePtr sprite = Sprites::Find(name);
            sprite && sprite->texture->Content() == Texture::Kind::Picture)
            pictures.push_back(sprite->texture.get());
    }
    GpuTextures::DecodeFirst(pictures, *window->scale);
}

namespace {

/// The atlas tile that holds it; null for a picture of its own.
const AtlasTile* TileOf(const Sprite& sprite, const TextureFiles& files) {
    constexpr int Block = AtlasTile::Block;
    if (files.tiles.empty())
        return nullptr;
    const Texture& page = *sprite.texture;
    const Vec2 centre = (sprite.uvMin + sprite.uvMax) * 0.5f;
    const int column = int(centre.x * page.Width()) / Block;
    const int row = int((1 - centre.y) * page.Height()) / Block;
    return &files.tiles[files.tileOfBlock[row * (page.Width() / Block) + column]];
}

/// Those of the sprites' tiles and pictures that can be decoded; with `KeepOthers` what they ask for is also added to
/// what this frame has asked for soon.
WarmUp::SoonDecoded Decode(std::span<const SpritePtr> sprites, GpuTextures::Ahead mode) {
    WarmUp::SoonDecoded decoded;
    for (const SpritePtr& sprite : sprites) {
        const TextureFiles* files = sprite ? TextureFiles::Of(*sprite->texture) : nullptr;
        if (!files)
            continue;
        if (const AtlasTile* tile = TileOf(*sprite, *files))
            decoded.tiles.push_back(tile);
        else if (mode == GpuTextures::Ahead::KeepOthers)
            decoded.pictures.push_back(sprite->texture.get());
    }
    if (mode == GpuTextures::Ahead::KeepOthers) {
        WarmUp::SoonDecoded& asked = AskedThisFrame();
        asked.tiles.insert(asked.tiles.end(), decoded.tiles.begin(), decoded.tiles.end());
        asked.pictures.insert(asked.pictures.end(), decoded.pictures.begin(), decoded.pictures.end());
    }
    GpuTextures::DecodeAhead(decoded.tiles, decoded.pictures, mode);
    return decoded;
}

void Decode(std::span<const std::string> sprites, GpuTextures::Ahead mode) {
    std::vector<SpritePtr> found;
    for (const std::string& name : sprites)
        found.push_back(Sprites::Find(name));
    Decode(found, mode);
}

/// The atlas tiles that these sprites lie in; unknown names and pictures of their own are passed over.
void AddTilesOf(std::span<const std::string> sprites, std::deque<const AtlasTile*>& tiles) {
    for (const std::string& name : sprites) {
        const SpritePtr sprite = Sprites::Find(name);
        if (const TextureFiles* files = sprite ? TextureFiles::Of(*sprite->texture) : nullptr)
            if (const AtlasTile* tile = TileOf(*sprite, *files))
                tiles.push_back(tile);
    }
}

/// The atlas tiles that a template's sprites lie in, with `Follow` those of the templates that its fields name too.
void AddTilesOf(std::string_view templateName, std::deque<const AtlasTile*>& tiles,
                Templates::Named named = Templates::Named::Follow) {
    try {
        if (Templates::Exists(templateName))
            AddTilesOf(Templates::SpritesOf(templateName, named), tiles);
    } catch (const Error&) {
        // Making it reports the fault.
    }
}

} // namespace

void WarmUp::DecodeAhead(std::span<const std::string> sprites) {
    *idle = {};
    Decode(sprites, GpuTextures::Ahead::DropOthers);
}

void WarmUp::RememberScreen(std::string_view screen) {
    remembered->insert_or_assign(std::string(screen), SpriteCache::Current().ShownLast());
}

void WarmUp::DecodeRemembered(std::string_view screen) {
    if (const auto found = remembered->find(screen); found != remembered->end()) {
        *idle = {};
        GpuTextures::DecodeAhead(found->second, {}, GpuTextures::Ahead::PlaceAhead);
    }
}

void WarmUp::DecodeSoon(std::span<const std::string> sprites) {
    Decode(sprites, GpuTextures::Ahead::KeepOthers);
}

void WarmUp::DecodeIntoRoom(std::span<const std::string> sprites) {
    Decode(sprites, GpuTextures::Ahead::IntoRoom);
}

void WarmUp::DecodeSoonSpritesOf(std::string_view templateName) {
    try {
        if (Templates::Exists(templateName))
            DecodeSoon(Templates::SpritesOf(templateName, Templates::Named::Follow));
    } catch (const Error&) {
        // Making it reports the fault.
    }
}

void WarmUp::DecodeSoonPictures(std::span<const TexturePtr> pictures) {
    std::vector<const Texture*> decoded;
    for (const TexturePtr& texture : pictures) {
        if (texture && texture->Content() == Texture::Kind::Picture && TextureFiles::Of(*texture))
            decoded.push_back(texture.get());
    }
    std::vector<const Texture*>& asked = AskedThisFrame().pictures;
    asked.insert(asked.end(), decoded.begin(), decoded.end());
    GpuTextures::DecodeAhead({}, decoded, GpuTextures::Ahead::KeepOthers);
}

WarmUp::SoonDecoded WarmUp::DecodeSoon(std::span<const SpritePtr> sprites) {
    return Decode(sprites, GpuTextures::Ahead::KeepOthers);
}

WarmUp::SoonDecoded WarmUp::TakeAskedSoon() {
    return std::exchange(AskedThisFrame(), {});
}

bool WarmUp::IsInPlace(const SoonDecoded& asked) {
    return GpuTextures::AreInPlace(asked.tiles, asked.pictures);
}

void WarmUp::Hurry(const SoonDecoded& asked) {
    GpuTextures::Hurry(asked.tiles);
}

void WarmUp::KeepShown(const SoonDecoded& asked) {
    for (const AtlasTile* tile : asked.tiles)
        SpriteCache::Current().KeepShown(*tile);
}

void WarmUp::DecodeWhileIdle(std::vector<std::string> templates, std::span<const std::string> sprites) {
    *idle = {.templates = {templates.begin(), templates.end()},
             .sprites = {sprites.begin(), sprites.end()},
             .wholeTemplates = {std::make_move_iterator(templates.begin()), std::make_move_iterator(templates.end())}};
}

bool WarmUp::DoneWhileIdle() {
    const Idle& waiting = *idle;
    return waiting.templates.empty() && waiting.sprites.empty() && waiting.wholeTemplates.empty() &&
           waiting.tiles.empty() && GpuTextures::TilesWaitingWhileIdle() == 0;
}

void WarmUp::StepUndrawn(Gpu& gpu) {
    RunSteps(gpu);
}

void WarmUp::Step(Gpu& gpu) {
    if (!steps->empty()) {
        RunSteps(gpu);
        return;
    }
    // A part at a time, of about what a frame fills in, once the part before has its places.
    Idle& waiting = *idle;
    if (++waiting.frames < FramesPerPart || GpuTextures::TilesWaitingWhileIdle() > 0)
        return;
    // What each screen shows when it opens comes before what its other pages and rows show, as the room that the
    // cache has to spare seldom holds it all.
    for (; waiting.tiles.empty() && !waiting.templates.empty(); waiting.templates.pop_front()) {
        AddTilesOf(waiting.templates.front(), waiting.tiles, Templates::Named::Skip);
        if (!std::exchange(waiting.isFirstListed, true))
            GpuTextures::KeepWhileIdle({waiting.tiles.begin(), waiting.tiles.end()});
    }
    if (waiting.tiles.empty() && waiting.templates.empty())
        AddTilesOf(std::exchange(waiting.sprites, {}), waiting.tiles);
    for (; waiting.tiles.empty() && !waiting.wholeTemplates.empty(); waiting.wholeTemplates.pop_front())
        AddTilesOf(waiting.wholeTemplates.front(), waiting.tiles);
    std::vector<const AtlasTile*> part;
    for (std::int64_t texels = 0; !waiting.tiles.empty() && texels < GpuTextures::TexelsFilledAheadPerFrame;
         waiting.tiles.pop_front()) {
        if (!waiting.listed.insert(waiting.tiles.front()).second)
            continue;
        part.push_back(waiting.tiles.front());
        texels += std::int64_t(part.back()->width) * part.back()->height;
    }
    if (part.empty())
        return;
    waiting.frames = 0;
    GpuTextures::DecodeAhead(std::move(part), {}, GpuTextures::Ahead::WhileIdle);
}

void WarmUp::DrawStates(Gpu& gpu) {
    States& waiting = *states;
    if (!waiting.frames)
        return;
    // The rest from the second frame on, as the first is best shown soon.
    const bool isFirst = ++*waiting.frames == 1;
    const double start = DrawingWork::ClockMs();
    for (int drawn = 0; waiting.next < (isFirst ? FirstFrameStates : GameStates.size()) &&
                        (isFirst || drawn == 0 || DrawingWork::ClockMs() - start < StatesMsPerFrame);
         ++drawn, ++waiting.next) {
        if (!gpu.DrawInState(GameStates[waiting.next]))
            return;
    }
}

std::span<const DriverState> WarmUp::DriverStates() {
    return GameStates;
}

} // namespace Platform
