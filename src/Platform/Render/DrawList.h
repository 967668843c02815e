#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Render/Batches.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/Mesh.h"

#include <optional>
#include <vector>

namespace Platform {

class Camera;
class Texture;
struct Sprite;

/// A sprite whose opacity multiplies that of what is drawn.
struct ClipShape {
    const Sprite* sprite = nullptr;
    Rect rect;             ///< where the sprite lies in its own space; sliced if it has a border, at one unit a pixel
    Affine2 toWorld;       ///< from that space
    bool inverted = false; ///< show what is outside the shape instead
};

/// Limits drawing to a part of the world. Nested clips are the caller's to intersect.
struct Clip {
    std::optional<Rect> rect; ///< in world space
    Vec2 softness;            ///< width of the fade inside the rectangle's edges, in world units
    std::optional<ClipShape> shape;
};

/// Everything about a submission but its triangles. The pointers need only live for the Submit call, except the
/// texture, which is kept by its owner until the frame is drawn.
struct DrawStyle {
    const Texture* texture = nullptr; ///< none draws plain colour
    const Material* material = nullptr;
    Color tint{1, 1, 1, 1}; ///< multiplies the vertex colours, so fading needs no new mesh
    int sortingOrder = 0;
    const Clip* clip = nullptr;
    MaskInteraction maskInteraction = MaskInteraction::None;
};

struct AtlasTile;

/// What a draw list made of one mesh, kept from frame to frame by a graphic that submits a large mesh of which a frame
/// changes little, so that the next frame lists only the vertices that changed. The graphic tells it which: what it
/// does not, it takes to be as listed before. It lists everything again when the mesh moves on the screen, its tint,
/// texture or material scroll changes, or a sprite that it shows has moved in the sprite cache.
class KeptListing {
public:
    /// Only the first `count` vertices are kept; those after them are listed in every frame.
    void KeepVertices(std::size_t count);
    /// Vertices `first` to `first + count` have changed since the mesh was last submitted.
    void Rewritten(std::size_t first, std::size_t count);
    /// Any vertex may have changed.
    void Forget() { _isWhole = false; }

private:
    friend class DrawList;

    struct Key {
        Affine2 toPixels;
        Color tint;
        bool additive = false;
        Vec2 uvOffset;
        const Texture* texture = nullptr;
        bool operator==(const Key&) const = default;
    };
    struct TilePlace {
        const AtlasTile* tile = nullptr;
        int left = 0, top = 0;
    };
    struct Range {
        std::size_t first = 0, count = 0;
    };
    /// Past this many ranges the whole is listed again.
    static constexpr std::size_t MostRanges = 1024;

    std::size_t _keptCount = 0;
    std::vector<BatchVertex> _vertices;
    std::vector<Range> _rewritten;
    /// Whether `_vertices` are what the kept vertices of the mesh give under `_key`, but for the ranges rewritten.
    bool _isWhole = false;
    Key _key;
    /// Of the kept vertices; a rewritten vertex may have widened them.
    PixelBox _bounds;
    bool _leavesTexture = false;
    bool _shows = false;
    /// Where the sprites that the kept vertices show lay when they were listed.
    std::vector<TilePlace> _tiles;
};

/// What one camera sees in one frame. Higher sorting orders cover lower ones; within one order, later submissions
/// cover earlier ones. Submissions out of view or wholly transparent are dropped here, so callers need not cull.
class DrawList {
public:
    explicit DrawList(const Camera& camera);

    const Camera& Viewer() const { return _camera; }

    /// Copies the mesh, so it may be a scratch one.
    void Submit(const Mesh& mesh, const Affine2& toWorld, const DrawStyle& style);
    /// The same for a mesh that was submitted with `kept` before, which it brings up to date.
    void Submit(const Mesh& mesh, const Affine2& toWorld, const DrawStyle& style, KeptListing& kept);
    /// A sprite mask: the mesh's more than half opaque parts, for things with backOrder < sortingOrder <= frontOrder.
    void SubmitMask(const Mesh& mesh, const Affine2& toWorld, const Texture* texture, int backOrder, int frontOrder);

    /// Sorts what was submitted and joins it into as few draw calls as give the same picture.
    Batches Finish() &&;

private:
    struct Item {
        int order = 0;
        std::size_t state = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        PixelBox bounds;
    };
    struct Mask {
        Item item; ///< its order is the front one
        int backOrder = 0;
    };
    struct Group;

    /// How a mesh's vertices become those of the list, and what they cover.
    struct Listing;

    std::optional<Item> Add(const Mesh& mesh, const Affine2& toWorld, const DrawStyle& style,
                            KeptListing* kept = nullptr);
    /// Whether the sprites that `kept` shows still lie where they lay in the sprite cache; it so marks them as used.
    static bool StillInPlace(const KeptListing& kept);
    /// Adds those that a listing has mapped into.
    static void KeepTiles(KeptListing& kept, const std::vector<const AtlasTile*>& tiles);
    DrawState StateOf(const DrawStyle& style) const;
    std::size_t Intern(const DrawState& state);
    std::vector<const Item*> MasksAt(int order) const;
    std::vector<Group> GroupItems() const;

    const Camera& _camera;
    Affine2 _toPixels;
    Vec2 _pixelSize;
    std::vector<BatchVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<DrawState> _states;
    std::vector<Item> _items;
    std::vector<Mask> _masks;
};

} // namespace Platform
