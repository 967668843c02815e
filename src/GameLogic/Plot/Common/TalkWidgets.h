#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Node.h"

#include <string>
#include <string_view>

namespace Platform {
class AudioSource;
class Button;
class RawImage;
} // namespace Platform

// Small steps that the talk scenes share.

namespace GameLogic::TalkWidgets {

inline void SetActive(const Ref<Node>& node, bool active) {
    if (node)
        node->SetActive(active);
}

template <class T>
void SetActive(const Ref<T>& component, bool active) {
    if (component)
        component->GetNode().SetActive(active);
}

/// The translation of a key; empty for a blank key.
std::string Translate(std::string_view key);

/// Puts the clip on the source and plays it; nothing without a clip.
void PlayVoice(const Ref<Platform::AudioSource>& source, const std::string& clip);

/// "320x480" gives 320 by 480; anything but two whole numbers of at least 1 parted by a small x gives nothing.
std::optional<Vec2> ParseIconSize(std::string_view text);

/// Shows the texture, sized by `ParseIconSize` when that gives a size.
void SetPortrait(const Ref<Platform::RawImage>& image, const TexturePtr& texture, std::string_view iconSize);

/// Shows or hides the "tap to continue" hint of a full-screen continue button; a finish button takes its place.
void ShowTapHint(const Ref<Platform::Button>& tap, bool shown);

} // namespace GameLogic::TalkWidgets
