/*
 * Wraps scene, UI and texture operations in free functions, and those that take a Ref return early
 * when it is empty. Highlighting gives a node a Canvas of its own and later takes it away, text
 * fitting measures a layout before it writes the text, and the texture functions read pixels into
 * a bitmap and build a new texture from it. What they change lives in the nodes and components,
 * and nothing is kept here between calls.
 */
#include "GameBase/NodeExtension.h"

#include "GameBase/Utils.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

#include <ranges>

namespace Vemtora::NodeExtension {
namespace {

// Shared by both RemoveChildren functions, which differ only in the member function they pass.
void DestroyChildren(Ref<Node> node, void (Node::*destroy)()) {
    if (!node)
        return;
    // A copy, because destroying a child may change the node's own list during the walk.
    const std::vector<Ref<Node>> children = node->Children();
    for (const Ref<Node>& child : std::views::reverse(children)) {
        // Destroying one child may have ended another, so each reference is tested again at its
        // turn.
        if (child)
            (*child.*destroy)();
    }
}

} // namespace

Ref<Node> FindAny(Ref<Node> parent, std::string_view path) {
    return parent ? parent->FindDescendant(path, Inactive::Skip) : nullptr;
}

Ref<Node> FindAnyIncludeUnActive(Ref<Node> parent, std::string_view path) {
    return parent ? parent->FindDescendant(path, Inactive::Include) : nullptr;
}

void RemoveChildren(Ref<Node> node) {
    DestroyChildren(node, &Node::Destroy);
}

void RemoveChildrenImmediate(Ref<Node> node) {
    DestroyChildren(node, &Node::DestroyImmediate);
}

void SetLayer(Ref<Node> node, int layer, bool includeChildren) {
    if (node && includeChildren)
        node->SetLayerRecursively(layer);
    else if (node)
        node->SetLayer(layer);
}

void SetLocalScaleOne(Ref<Node> node) {
    if (node)
        node->SetLocalScale(1);
}

void SetTransformValue(Ref<Node> node, float scale, float rotation) {
    if (!node)
        return;
    node->SetLocalScale(scale);
    node->SetLocalRotation(rotation);
}

// The offset is the size times the distance of the pivot from the middle. A 100 by 40 box with
// pivot (0, 1) at (10, 10) has its centre at (60, -10).
Vec2 FixViewCenter(const Node& node, Vec2 pos, std::optional<Vec2> fixSize) {
    return pos + fixSize.value_or(node.Size()) * (0.5f - node.Pivot());
}

void HighLight(Ref<Node> node, bool on, int deltSort, bool isReplace, bool addRaycaster) {
    if (!node || !on) {
        RemoveHighLight(node);
        return;
    }
    // Read before the node is given a canvas, so that a newly added one cannot count as the
    // nearest. With a deltSort of 5 under a canvas of order 20 the result is 25, and with
    // isReplace it is 5.
    const Ref<Canvas> nearest = isReplace ? nullptr : node->GetComponentInParent<Canvas>();
    const int order = deltSort + (nearest ? nearest->SortingOrder() : 0);
    const Ref<Canvas> canvas = node->GetOrAddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    if (addRaycaster)
        node->GetOrAddComponent<GraphicRaycaster>();
}

void HighLightUI(Ref<Node> node, bool on, int order) {
    HighLight(node, on, order, true, false);
}

// A node without a Canvas is left as it is, so HighLight can pass on any node when `on` is false.
void RemoveHighLight(Ref<Node> node) {
    if (!node || !node->GetComponent<Canvas>())
        return;
    // At once: a deferred removal would also take away a highlight given later in this frame.
    DestroyComponentImmediate<GraphicRaycaster>(node);
    DestroyComponentImmediate<Canvas>(node);
}

void PlayEffect(Ref<Node> node) {
    if (!node)
        return;
    for (const Ref<ParticleSystem>& particles : node->GetComponentsInChildren<ParticleSystem>()) {
        particles->Stop();
        particles->Play();
    }
}

void SetAlpha(Ref<Graphic> graphic, float alpha) {
    if (graphic)
        graphic->SetAlpha(alpha);
}

void SetNativeSize(Ref<Image> image) {
    if (image)
        image->SetNativeSize();
}

void SetSize(Ref<RawImage> image, Vec2 size) {
    if (image)
        image->GetNode().SetSizeDelta(size);
}

// Lays the value out in the text's rectangle first and writes it whole if it fits. Otherwise it
// drops the last three characters that were laid out and puts the ellipsis in their place.
void SetTextWithEllipsis(Ref<Text> text, std::string_view value) {
    constexpr size_t RoomForEllipsis = 3;
    if (!text)
        return;

    // A copy, so wrapping and truncation apply to the measurement and not to the text itself.
    TextStyle style = text->Style();
    style.wrap = true;
    style.truncate = true;
    const TextLayout layout = TextLayout::Build(value, style, text->GetNode().LocalRect());
    // With no character laid out there is no place to cut, so the value is written whole.
    if (layout.fits || layout.characters.empty()) {
        text->SetText(std::string(value));
        return;
    }
    // Raising the size to 3 before subtracting keeps the unsigned result from wrapping: 10
    // characters keep 7, while 2 keep none and leave the ellipsis alone. The cut is made at a
    // character's byte offset, so it does not split a UTF-8 sequence.
    const size_t kept = std::max(layout.characters.size(), RoomForEllipsis) - RoomForEllipsis;
    text->SetText(std::string(value.substr(0, layout.characters[kept].byteOffset)) + "…");
}

void SetTextAutoWidth(Ref<Text> text, std::string_view value) {
    if (!text)
        return;
    // The text must be set before its preferred width is read, or the node would get the width of
    // the old value. The height stays.
    text->SetText(std::string(value));
    text->GetNode().SetSize({text->PreferredWidth(), text->GetNode().Size().y});
}

void SetBottom(Ref<RectMask> mask, float to) {
    if (mask)
        mask->SetBottomPadding(to);
}

void DoSetBottom(Ref<RectMask> mask, float to, float duration) {
    // An empty mask also comes this way, and SetBottom ignores it.
    if (!mask || duration <= 0) {
        SetBottom(mask, to);
        return;
    }
    Tweens::Value(mask, mask->BottomPadding(), to, duration, [mask](float padding) {
        SetBottom(mask, padding);
    }).SetEase(Ease::Linear);
}

TexturePtr Decompress(const Texture& texture) {
    return Texture::FromBitmap(texture.Pixels());
}

TexturePtr Scale(const Texture& texture, float scale) {
    // A side never shrinks to nothing: 3 pixels at a scale of 0.25 give 0.75, which is cut to 0
    // and raised to 1.
    const auto scaled = [scale](int side) { return scale > 0 ? std::max(static_cast<int>(side * scale), 1) : side; };
    const Bitmap source = texture.Pixels();
    Bitmap result(scaled(source.Width()), scaled(source.Height()));
    for (int y = 0; y < result.Height(); ++y) {
        // Picks the source row under the middle of the result row, in whole numbers. Going from 4
        // rows to 2 takes rows 1 and 3; going from 2 to 4 takes 0, 0, 1 and 1. The result stays
        // below the source height, because 2y + 1 is less than twice the result height. Columns
        // work the same way.
        const int sourceY = (2 * y + 1) * source.Height() / (2 * result.Height());
        for (int x = 0; x < result.Width(); ++x)
            result.At(x, y) = source.At((2 * x + 1) * source.Width() / (2 * result.Width()), sourceY);
    }
    return Texture::FromBitmap(std::move(result));
}

void CreateDirectroryOfFile(const std::filesystem::path& filePath) {
    // A bare file name has no parent path and needs no folder.
    if (filePath.has_parent_path())
        std::filesystem::create_directories(filePath.parent_path());
}

void Save2Png(const Texture& texture, const std::filesystem::path& path) {
    // The caller learns of a failure only from the log, as no standard exception leaves this
    // function.
    try {
        texture.Pixels().SavePng(path);
    } catch (const std::exception& error) {
        Log::Error("The picture was not saved: {}", error.what());
    }
}

void Save2File(const Texture& texture, std::string_view addName) {
    // The folder is the developer's to make, so that these pictures never pile up on a player's disk.
    const std::filesystem::path folder = Engine::DataFolder() / "Thumb";
    // The overload with an error code does not throw; a folder that cannot be examined counts as
    // missing.
    if (std::error_code error; !std::filesystem::is_directory(folder, error))
        return Log::Error("The picture was not saved: there is no folder {}", folder.string());
    const DateTime now = TimeUtils::ToLocalTime(TimeUtils::NowTimeStamp());
    // The random number tells apart pictures saved within the same second. At 09:05:07 with the
    // number 42 and an addName of "a" the name is rt_9_5_7_42a.png.
    const std::string name = fmt::format("rt_{}_{}_{}_{}{}.png", now.hour, now.minute, now.second,
                                         Random::Cosmetic().Range(1, 999'999'999), addName);
    Save2Png(texture, folder / name);
}

bool LPIsNull(std::string_view text) {
    // The comparison is exact, so "-1.00" or a text with a blank around it is a value.
    return text.empty() || text == "-1" || text == "-1.0";
}

std::string LPClean(std::string_view text) {
    return LPIsNull(text) ? std::string() : std::string(text);
}

std::string ToAABBString(const Rect& rect) {
    return fmt::format("min {},{} max {},{}", rect.min.x, rect.min.y, rect.max.x, rect.max.y);
}

Rect Combine(const Rect& rect, const Rect& newRect, Vec2 deltaPos) {
    // Rectangles (0, 0) to (2, 2) and (0, 0) to (1, 1), the second moved by (3, 0), give (0, 0) to
    // (4, 2).
    return {glm::min(rect.min, newRect.min + deltaPos), glm::max(rect.max, newRect.max + deltaPos)};
}

} // namespace Vemtora::NodeExtension

namespace Vemtora::SpriteRenderExtension {

void FadeAlpha(Ref<SpriteRenderer> spriteRenderer, float from, float to, float duration) {
    if (!spriteRenderer)
        return;
    if (from > 0)
        spriteRenderer->SetColor(spriteRenderer->Color().WithAlpha(from));
    Tweens::Fade(spriteRenderer, to, duration);
}

} // namespace Vemtora::SpriteRenderExtension
