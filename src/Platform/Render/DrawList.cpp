/*
 * Turns the meshes submitted for one camera into a vertex array, an index array and as few draw
 * calls as the drawing order allows. Submit and SubmitMask go through Add, which moves vertices
 * into camera pixels, drops what cannot be seen and records an item with an interned state. Finish
 * sorts the items, groups those that can share a call and writes their indices in that order. A
 * KeptListing carries finished vertices over to a later submission, so that unchanged ones need
 * not be computed again. Finish moves the vertices out, so it comes last.
 */
#include "Platform/Render/DrawList.h"

#include "Platform/Render/Camera.h"
#include "Platform/Render/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>

namespace Platform {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
// Inside out, so that the first Enclose yields exactly the other box, and it overlaps nothing
// until then.
constexpr PixelBox NoBounds{Infinity, Infinity, -Infinity, -Infinity};

/// How many draw calls back an item looks for one that it can join.
constexpr std::size_t JoinReach = 24;
/// A draw call of more items than this is taken to fill its bounds, to keep joining cheap.
constexpr std::size_t MostItemsCompared = 160;
constexpr float GlowTexelsPerUnit = 10;

void Enclose(PixelBox& box, const PixelBox& other) {
    box = {std::min(box.left, other.left), std::min(box.bottom, other.bottom), std::max(box.right, other.right),
           std::max(box.top, other.top)};
}

// Boxes that do not meet give one whose left is not below its right, or bottom not below its top;
// Add tests for that.
PixelBox Intersection(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right), std::min(a.top, b.top)};
}

bool IsAtlas(const Texture* texture) {
    return texture && texture->Content() == Texture::Kind::Atlas;
}

// Sprites of different atlases are all drawn from the cache's one texture, so they can share a
// state and with it a draw call.
const Texture* DrawnFrom(const Texture* texture) {
    return IsAtlas(texture) ? SpriteCache::Current().Texture().get() : texture;
}

ShapeState ShapeStateOf(const ClipShape& shape, const Affine2& toPixels) {
    const Sprite& sprite = *shape.sprite;
    // A rectangle without width or height would give a matrix that has no inverse.
    const Vec2 size = glm::max(shape.rect.Size(), 0.001f);
    const Affine2 fromUnitSquare = toPixels * shape.toWorld * Affine2::From(shape.rect.min, 0, size);
    const Affine2 inverse = fromUnitSquare.Inverse();
    const SliceBorder& border = sprite.border;
    // Turns the border into parts of the drawn rectangle, while the inner uv below takes it as
    // parts of the sprite. At a scale of 1, a border of 20 on a sprite 100 wide drawn 200 wide is
    // 0.1 of the shape but 0.2 of the sprite.
    const Vec2 perPixel = border.ScaleToFit(size, 1) / size;
    const auto uvAt = [&](Vec2 point) {
        const Vec2 uv = sprite.UvAt(point);
        return IsAtlas(sprite.texture.get()) ? SpriteCache::Mapping(SpriteCache::Current(), *sprite.texture)(uv) : uv;
    };
    const Vec2 outerMin = uvAt({0, 0});
    const Vec2 outerMax = uvAt({1, 1});
    const Vec2 innerMin = uvAt(Vec2(border.left, border.bottom) / sprite.size);
    const Vec2 innerMax = uvAt(Vec2(1, 1) - Vec2(border.right, border.top) / sprite.size);
    return {DrawnFrom(sprite.texture.get()),
            {inverse.xAxis.x, inverse.xAxis.y, inverse.yAxis.x, inverse.yAxis.y, inverse.origin.x, inverse.origin.y},
            {border.left * perPixel.x, border.bottom * perPixel.y, border.right * perPixel.x, border.top * perPixel.y},
            {outerMin.x, outerMin.y, outerMax.x, outerMax.y},
            {innerMin.x, innerMin.y, innerMax.x, innerMax.y},
            shape.inverted};
}

Rgba Shade(Rgba color, const Color& tint, bool additive) {
    const float opacity = color.a / 255.0f * std::min(tint.a, 1.0f);
    const auto toByte = [](float value) { return std::uint8_t(value > 0 ? std::min(value + 0.5f, 255.0f) : 0); };
    return {toByte(color.r * tint.r * opacity), toByte(color.g * tint.g * opacity), toByte(color.b * tint.b * opacity),
            toByte(additive ? 0 : 255 * opacity)};
}

} // namespace

/// The items of one draw call.
struct DrawList::Group {
    // An index into _states. Equal states have equal indices, so comparing the numbers is enough.
    std::size_t state = 0;
    // These point into _masks, and `items` into _items, so neither vector may change while groups
    // are in use.
    std::vector<const Item*> masks;
    std::vector<const Item*> items;
    PixelBox bounds = NoBounds;

    bool Overlaps(const PixelBox& box) const {
        // The box around the whole group settles most cases cheaply. Past the item limit its
        // answer stands, which can report an overlap that is not there and cost a join, but cannot
        // hide one.
        return bounds.Overlaps(box) &&
               (items.size() > MostItemsCompared ||
                std::ranges::any_of(items, [&](const Item* item) { return item->bounds.Overlaps(box); }));
    }
};

// The matrix and size are taken once, so all items share one view even if the camera moves
// meanwhile.
DrawList::DrawList(const Camera& camera)
    : _camera(camera), _toPixels(camera.WorldToScreenMatrix()), _pixelSize(camera.PixelSize()) {}

void DrawList::Submit(const Mesh& mesh, const Affine2& toWorld, const DrawStyle& style) {
    if (const auto item = Add(mesh, toWorld, style))
        _items.push_back(*item);
}

void DrawList::SubmitMask(const Mesh& mesh, const Affine2& toWorld, const Texture* texture, int backOrder,
                          int frontOrder) {
    // The front order is stored as the item's own order, which is where MasksAt looks for it.
    if (const auto item = Add(mesh, toWorld, {.texture = texture, .sortingOrder = frontOrder}))
        _masks.push_back({*item, backOrder});
}

/// What the vertices listed so far cover.
struct DrawList::Listing {
    Affine2 toPixels;
    Color tint;
    bool additive = false;
    Vec2 uvOffset;
    // The bounds and both flags only ever grow, so List can be called several times for parts of
    // one mesh.
    PixelBox bounds = NoBounds;
    bool leavesTexture = false;
    bool shows = false;

    /// Writes each vertex to the one that `next` gives.
    void List(std::span<const Vertex> vertices, auto&& next) {
        Rgba color;
        Rgba shaded = Shade(color, tint, additive);
        for (const Vertex& vertex : vertices) {
            // Neighbouring vertices often share a colour, so shading is redone just when it
            // changes.
            if (vertex.color != color)
                shaded = Shade(color = vertex.color, tint, additive);
            const Vec2 at = toPixels.Apply(vertex.position);
            const Vec2 uv = vertex.uv + uvOffset;
            // Field by field: a whole vertex built aside and copied in waits on the partial writes before it.
            BatchVertex& out = next();
            out.x = at.x;
            out.y = at.y;
            out.u = uv.x;
            out.v = uv.y;
            out.color = shaded;
            out.grow = vertex.grow;
            out.blur = vertex.blur;
            Enclose(bounds, {at.x, at.y, at.x, at.y});
            // The margin of 0.001 keeps rounding at the edge from asking for repetition: a uv of
            // 1.0005 is 0.5005 from the middle and still counts as inside.
            leavesTexture |= std::max(std::abs(uv.x - 0.5f), std::abs(uv.y - 0.5f)) > 0.501f;
            // The tint need not be looked at, because Add has already turned away one without
            // alpha.
            shows |= vertex.color.a != 0;
        }
    }
};

// The kept vertices are the first `count` of the mesh. Another count means the stored ones no
// longer match them.
void KeptListing::KeepVertices(std::size_t count) {
    if (std::exchange(_keptCount, count) != count)
        Forget();
}

// Notes a range that the next Add must list again. Too many ranges give up the whole listing
// instead of tracking each.
void KeptListing::Rewritten(std::size_t first, std::size_t count) {
    if (_rewritten.size() < MostRanges)
        _rewritten.push_back({first, count});
    else
        Forget();
}

void DrawList::Submit(const Mesh& mesh, const Affine2& toWorld, const DrawStyle& style, KeptListing& kept) {
    if (const auto item = Add(mesh, toWorld, style, &kept))
        _items.push_back(*item);
}

// Kept vertices hold uvs that already point into the sprite cache, so they are worthless once one
// of their tiles has moved there.
bool DrawList::StillInPlace(const KeptListing& kept) {
    SpriteCache& cache = SpriteCache::Current();
    return std::ranges::all_of(kept._tiles, [&](const KeptListing::TilePlace& where) {
        const SpriteCache::Place& place = cache.Use(*where.tile);
        return place.left == where.left && place.top == where.top;
    });
}

void DrawList::KeepTiles(KeptListing& kept, const std::vector<const AtlasTile*>& tiles) {
    SpriteCache& cache = SpriteCache::Current();
    for (const AtlasTile* tile : tiles) {
        // A tile is noted once, however many vertices use it.
        if (std::ranges::find(kept._tiles, tile, &KeptListing::TilePlace::tile) == kept._tiles.end()) {
            const SpriteCache::Place& place = cache.Use(*tile);
            kept._tiles.push_back({tile, place.left, place.top});
        }
    }
}

std::optional<DrawList::Item> DrawList::Add(const Mesh& mesh, const Affine2& toWorld, const DrawStyle& style,
                                            KeptListing* kept) {
    // Written so that a NaN alpha is turned away too.
    if (mesh.IsEmpty() || !(style.tint.a > 0))
        return std::nullopt;

    // Scrolling and repeating need a texture of its own; in an atlas they would run into the
    // neighbouring sprites.
    const bool canRepeat = style.texture && style.texture->Content() == Texture::Kind::Picture;
    const Vec2 scroll = canRepeat && style.material ? style.material->textureOffset : Vec2();
    // Keeps the fraction of the scroll, since whole turns change nothing on a repeating picture:
    // 2.25 becomes 0.25 and -0.25 becomes 0.75.
    Listing listing{.toPixels = _toPixels * toWorld,
                    .tint = style.tint,
                    .additive = style.material && style.material->blend == Blend::Additive,
                    .uvOffset = {scroll.x - std::floor(scroll.x), scroll.y - std::floor(scroll.y)}};

    // Where this mesh begins: its indices are shifted by this, and a mesh that turns out invisible
    // is cut off again from here.
    const std::size_t firstVertex = _vertices.size();
    // With room to spare: the small meshes after a large one must not make it move again.
    if (const std::size_t needed = firstVertex + mesh.vertices.size(); needed > _vertices.capacity())
        _vertices.reserve(2 * needed);
    const auto append = [this]() -> BatchVertex& { return _vertices.emplace_back(); };
    const std::span<const Vertex> vertices(mesh.vertices);
    std::optional<SpriteCache::Mapping> toCache;
    if (IsAtlas(style.texture))
        toCache.emplace(SpriteCache::Current(), *style.texture);
    // Runs after listing and exactly once per vertex, as it overwrites the uvs that it reads.
    const auto mapToCache = [&](std::span<BatchVertex> listed) {
        for (BatchVertex& vertex : listed) {
            const Vec2 uv = (*toCache)({vertex.u, vertex.v});
            vertex.u = uv.x;
            vertex.v = uv.y;
        }
    };

    // The kept vertices come first, and those listed before are taken as they were.
    const std::size_t keptCount = kept ? std::min(kept->_keptCount, vertices.size()) : 0;
    const KeptListing::Key key{listing.toPixels, listing.tint, listing.additive, listing.uvOffset, style.texture};
    // Everything that went into the stored vertices must be as it was. The tiles are checked last,
    // so the cache is not asked when something else has already changed.
    const bool reuses =
        kept && kept->_isWhole && kept->_key == key && kept->_vertices.size() == keptCount && StillInPlace(*kept);
    if (reuses) {
        // The old bounds and flags are the starting point, so after rewriting they may cover more
        // than the vertices now do.
        listing.bounds = kept->_bounds;
        listing.leavesTexture = kept->_leavesTexture;
        listing.shows = kept->_shows;
        for (const auto [first, count] : kept->_rewritten) {
            if (first >= keptCount)
                continue;
            // Cut to the kept part: with 10 kept vertices, a range of 5 from 8 covers just 2.
            const std::span<BatchVertex> listed =
                std::span(kept->_vertices).subspan(first).first(std::min(count, keptCount - first));
            listing.List(vertices.subspan(first, listed.size()),
                         [next = listed.begin()]() mutable -> BatchVertex& { return *next++; });
            // Rewritten vertices have the mesh's own uvs again, while those around them are mapped
            // already.
            if (toCache)
                mapToCache(listed);
        }
        _vertices.insert(_vertices.end(), kept->_vertices.begin(), kept->_vertices.end());
    } else {
        listing.List(vertices.first(keptCount), append);
    }
    // Recorded before the remaining vertices are listed, so that the bounds and flags describe the
    // kept ones alone.
    if (kept) {
        kept->_rewritten.clear();
        kept->_key = key;
        kept->_bounds = listing.bounds;
        kept->_leavesTexture = listing.leavesTexture;
        kept->_shows = listing.shows;
    }
    // Vertices past the kept count are listed anew each time.
    listing.List(vertices.subspan(keptCount), append);

    DrawState state = StateOf(style);
    // Repetition is part of the state, so it is asked for only when the uvs need it; otherwise it
    // would split draw calls for nothing.
    state.repeat = canRepeat && listing.leavesTexture;
    // Cut to the screen and the clip, so that hidden parts neither keep an item alive nor stand in
    // the way of joining.
    PixelBox bounds = Intersection(listing.bounds, {0, 0, _pixelSize.x, _pixelSize.y});
    if (state.clip)
        bounds = Intersection(bounds, *state.clip);
    if (!listing.shows || !(bounds.left < bounds.right && bounds.bottom < bounds.top)) {
        _vertices.resize(firstVertex);
        // What was listed afresh was not mapped into the sprite cache; what was rewritten was.
        if (kept) {
            kept->_isWhole = reuses;
            if (reuses && toCache)
                KeepTiles(*kept, toCache->EnteredTiles());
        }
        return std::nullopt;
    }

    // Reused vertices were mapped earlier and are skipped. Invisible meshes have returned by now
    // without mapping what they listed afresh.
    if (toCache)
        mapToCache(std::span(_vertices).subspan(firstVertex + (reuses ? keptCount : 0)));
    if (kept) {
        if (!reuses) {
            // Copied after mapping, because a later reuse takes these uvs as final.
            kept->_vertices.assign(_vertices.begin() + firstVertex, _vertices.begin() + firstVertex + keptCount);
            kept->_tiles.clear();
        }
        if (toCache)
            KeepTiles(*kept, toCache->EnteredTiles());
        kept->_isWhole = true;
    }

    const Item item{style.sortingOrder, Intern(state), _indices.size(), mesh.indices.size(), bounds};
    // Mesh indices count from 0; with 100 vertices before it, a triangle 0, 1, 2 becomes 100, 101,
    // 102.
    const auto added = _indices.insert(_indices.end(), mesh.indices.begin(), mesh.indices.end());
    for (std::uint32_t& index : std::span(added, _indices.end()))
        index += firstVertex;
    return item;
}

DrawState DrawList::StateOf(const DrawStyle& style) const {
    DrawState state{.texture = DrawnFrom(style.texture), .maskInteraction = style.maskInteraction};
    const auto clipTo = [&](const Rect& world) {
        const Rect pixels = BoundsOf(world, _toPixels);
        const PixelBox box{pixels.min.x, pixels.min.y, pixels.max.x, pixels.max.y};
        // A first clip meets itself and stays as it is; a second narrows it. An empty rectangle
        // becomes a box without area, in which nothing shows, rather than no clip at all.
        state.clip = world.IsEmpty() ? PixelBox() : Intersection(box, state.clip.value_or(box));
    };

    if (const Material* material = style.material) {
        // Values are copied just for the shading that uses them, so leftovers in other fields of a
        // material do not keep items apart.
        state.shading = material->shading;
        if (material->shading == Shading::Adjust) {
            state.shadingValues = {material->saturation, material->contrast, material->brightness};
        } else if (material->shading == Shading::Glow) {
            state.shadingValues = {material->glowSize * GlowTexelsPerUnit, material->glowStrength};
            state.glowColor = material->glowColor;
        }
        if (material->clipRect)
            clipTo(*material->clipRect);
    }
    if (const Clip* clip = style.clip) {
        if (clip->rect) {
            clipTo(*clip->rect);
            // The camera scales both axes alike, so the length of one gives the pixels per world
            // unit.
            const float scale = glm::length(_toPixels.xAxis);
            state.softness = {clip->softness.x * scale, clip->softness.y * scale};
        }
        if (clip->shape && clip->shape->sprite)
            state.shape = ShapeStateOf(*clip->shape, _toPixels);
    }
    return state;
}

std::size_t DrawList::Intern(const DrawState& state) {
    // Items in a row often look the same, so the last state is tried before the search through all
    // of them.
    if (!_items.empty() && _states[_items.back().state] == state)
        return _items.back().state;
    const std::size_t index = std::ranges::find(_states, state) - _states.begin();
    if (index == _states.size())
        _states.push_back(state);
    return index;
}

std::vector<const DrawList::Item*> DrawList::MasksAt(int order) const {
    std::vector<const Item*> masks;
    for (const Mask& mask : _masks) {
        // The back order is excluded and the front one included: a mask from 5 to 8 covers 6, 7
        // and 8. Masks come out in the order of submission, so equal sets compare equal.
        if (mask.backOrder < order && order <= mask.item.order)
            masks.push_back(&mask.item);
    }
    return masks;
}

std::vector<DrawList::Group> DrawList::GroupItems() const {
    std::vector<Group> groups;
    for (const Item& item : _items) {
        const MaskInteraction interaction = _states[item.state].maskInteraction;
        auto masks = interaction == MaskInteraction::None ? std::vector<const Item*>() : MasksAt(item.order);
        // Without a mask there is no inside to be visible in, so the item is dropped; one that is
        // visible outside masks is drawn in full.
        if (masks.empty() && interaction == MaskInteraction::VisibleInsideMask)
            continue;

        // An item may be drawn earlier than its turn as long as it does not touch what it overtakes.
        Group* chosen = nullptr;
        // Searches from the newest group back. With items A, B and A again, the second A joins the
        // first unless it touches B. Matching comes before the overlap test, since an item may
        // cover the group it joins: it is drawn after that group's earlier items.
        for (Group& group : groups | std::views::reverse | std::views::take(JoinReach)) {
            if (group.state == item.state && group.masks == masks)
                chosen = &group;
            if (chosen || group.Overlaps(item.bounds))
                break;
        }
        // The pointer is good for this item only, as adding a group may move the others.
        if (!chosen)
            chosen = &groups.emplace_back(Group{item.state, std::move(masks)});
        chosen->items.push_back(&item);
        Enclose(chosen->bounds, item.bounds);
    }
    return groups;
}

Batches DrawList::Finish() && {
    // Stable, so items of equal order keep the order of submission. It must come before grouping,
    // which relies on the order and points at the items.
    std::ranges::stable_sort(_items, {}, &Item::order);

    Batches batches{_pixelSize, std::move(_vertices)};
    batches.indices.reserve(_indices.size());
    // A call starts at the current end of the indices, and `append` extends the latest one, so
    // each call covers one unbroken run.
    const auto open = [&](DrawCall::Role role, std::size_t state) {
        batches.calls.push_back({role, _states[state], batches.indices.size()});
    };
    const auto append = [&](const Item& item) {
        const auto first = _indices.begin() + item.firstIndex;
        batches.indices.insert(batches.indices.end(), first, first + item.indexCount);
        batches.calls.back().indexCount += item.indexCount;
    };

    std::vector<const Item*> currentMasks;
    for (const Group& group : GroupItems()) {
        // Masks are drawn again only when the set changes. A group without masks leaves the
        // current set alone, so masked groups on both sides of it share one drawing.
        if (!group.masks.empty() && group.masks != currentMasks) {
            currentMasks = group.masks;
            for (const Item* previous = nullptr; const Item* mask : currentMasks) {
                // The first mask clears the earlier set; later ones add to it, in the same call as
                // long as their state is the same.
                if (!previous || previous->state != mask->state)
                    open(previous ? DrawCall::Role::AddToMask : DrawCall::Role::BeginMask, mask->state);
                append(*mask);
                previous = mask;
            }
        }
        open(DrawCall::Role::Paint, group.state);
        // An earlier group's masks may still be in force, and an item that no mask covers must not
        // be cut by them.
        if (group.masks.empty())
            batches.calls.back().state.maskInteraction = MaskInteraction::None;
        for (const Item* item : group.items)
            append(*item);
    }
    return batches;
}

} // namespace Platform
