#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

#include <filesystem>

namespace Platform {
class Graphic;
class Image;
class RawImage;
class RectMask;
class SpriteRenderer;
class Text;
class Texture;
} // namespace Platform

/// Small helpers on nodes, texts, images and textures. Given an empty Ref, each does nothing or finds nothing.
namespace Vemtora::NodeExtension {

// Searches. They go depth first and leave out the node that they start from.

/// An active descendant by name, or by a path whose first name may lie at any depth.
Ref<Node> FindAny(Ref<Node> parent, std::string_view path);
Ref<Node> FindAnyIncludeUnActive(Ref<Node> parent, std::string_view path);

template <class T>
std::vector<Ref<T>> GetComponentsInChildrenIncludeHide(Ref<Node> node) {
    if (!node)
        return {};
    std::vector<Ref<T>> found = node->GetComponentsInChildren<T>(Inactive::Include);
    found.erase(found.begin(), found.begin() + node->GetComponents<T>().size());
    return found;
}

template <class T>
Ref<T> GetComponentInChildrenIncludeHide(Ref<Node> node) {
    const std::vector<Ref<T>> found = GetComponentsInChildrenIncludeHide<T>(node);
    return found.empty() ? Ref<T>() : found.front();
}

// Destruction, the last first.

/// At the end of the frame.
void RemoveChildren(Ref<Node> node);
void RemoveChildrenImmediate(Ref<Node> node);

/// Every active node of the subtree that carries a `T`, `node` included.
template <class T>
void RemoveChildrenImmediate(Ref<Node> node) {
    if (!node)
        return;
    for (auto found = node->GetComponentsInChildren<T>(); !found.empty(); found.pop_back()) {
        if (found.back())
            found.back()->GetNode().DestroyImmediate();
    }
}

template <class T>
void DestroyComponentImmediate(Ref<Node> node) {
    if (const Ref<T> component = node ? node->GetComponent<T>() : Ref<T>())
        component->DestroyImmediate();
}

// Placement.

void SetLayer(Ref<Node> node, int layer, bool includeChildren);
void SetLocalScaleOne(Ref<Node> node);
void SetTransformValue(Ref<Node> node, float scale, float rotation);
/// The centre of a box of the node's size, or of `fixSize`, whose pivot is at `pos`.
Vec2 FixViewCenter(const Node& node, Vec2 pos, std::optional<Vec2> fixSize = std::nullopt);

/// Lifts the node by giving it a canvas of its own that sorts at `deltSort`, counted from the nearest canvas unless
/// `isReplace`. It takes taps only with `addRaycaster`. `on` false lowers it again.
void HighLight(Ref<Node> node, bool on, int deltSort, bool isReplace, bool addRaycaster);
/// To an absolute order, without taps.
void HighLightUI(Ref<Node> node, bool on, int order);
/// Removes the node's own canvas and raycaster.
void RemoveHighLight(Ref<Node> node);

/// Restarts every particle system of the subtree.
void PlayEffect(Ref<Node> node);

// Texts, images and masks.

void SetAlpha(Ref<Graphic> graphic, float alpha);
void SetNativeSize(Ref<Image> image);
void SetSize(Ref<RawImage> image, Vec2 size);
/// Cuts a value that does not fit the text's rectangle, and ends it with an ellipsis.
void SetTextWithEllipsis(Ref<Text> text, std::string_view value);
/// Makes the node as wide as the value needs.
void SetTextAutoWidth(Ref<Text> text, std::string_view value);
/// The mask's bottom padding: at once, or evenly over `duration` seconds.
void SetBottom(Ref<RectMask> mask, float to);
void DoSetBottom(Ref<RectMask> mask, float to, float duration);

// Textures.

/// A copy whose pixels are in main memory.
std::shared_ptr<const Texture> Decompress(const Texture& texture);
inline constexpr auto& Clone = Decompress;
/// A copy resized without smoothing; a scale of 0 or less counts as 1.
std::shared_ptr<const Texture> Scale(const Texture& texture, float scale);
void CreateDirectroryOfFile(const std::filesystem::path& filePath);
/// Creates the folder. A failure is only logged.
void Save2Png(const Texture& texture, const std::filesystem::path& path);
/// For developers: saves under a fresh name that ends in `addName`, in "Thumb" in the data folder.
void Save2File(const Texture& texture, std::string_view addName);

// Values.

/// Whether a configuration text means "none": empty, "-1" or "-1.0".
bool LPIsNull(std::string_view text);
std::string LPClean(std::string_view text);

std::string ToAABBString(const Rect& rect);
/// The smallest rectangle around `rect` and `newRect` moved by `deltaPos`.
Rect Combine(const Rect& rect, const Rect& newRect, Vec2 deltaPos = {0, 0});

template <class T>
std::vector<T> Concat(std::vector<T> self, const std::vector<T>& list) {
    self.insert(self.end(), list.begin(), list.end());
    return self;
}

} // namespace Vemtora::NodeExtension

namespace Vemtora::SpriteRenderExtension {

/// Fades to the alpha `to`, starting at `from` when that is above 0 and otherwise where the sprite is.
void FadeAlpha(Ref<SpriteRenderer> spriteRenderer, float from, float to, float duration);

} // namespace Vemtora::SpriteRenderExtension
