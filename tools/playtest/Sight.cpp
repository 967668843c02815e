// What the window shows of a node, read from the canvases and cameras as they stand at the end of a frame.

#include "playtest/Sight.h"

#include "Platform/Scene/ComponentCast.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/Text.h"

namespace Playtest {

// Visibility is worked out from the state of the scene, not from drawn pixels. The camera list
// gathered here is passed to Shows, which tries the graphics under a node until one has both its
// own alpha and its canvas opacity above 0. That opacity comes from a walk up the parents and
// leaves out the graphic's own alpha. The list is a snapshot, so it must be gathered again once
// cameras change.
std::vector<Ref<Camera>> CamerasOfTheWindow() {
    std::vector<Ref<Camera>> cameras;
    for (const Ref<Camera>& camera : Camera::All()) {
        if (camera->IsOverlay() || !camera->DrawsToScreen())
            continue;
        cameras.push_back(camera);
        for (const Ref<Camera>& overlay : camera->Stack()) {
            if (overlay && overlay->IsActiveAndEnabled())
                cameras.push_back(overlay);
        }
    }
    return cameras;
}

float CanvasOpacityAt(const Node& node, std::span<const Ref<Camera>> cameras) {
    struct Group {
        float alpha;
        bool ignoresParents;
    };
    std::vector<std::vector<Group>> groupsByNode;
    Ref<Canvas> root;
    std::size_t rootAt = 0;
    for (const Node* at = &node; at; at = at->Parent().Get()) {
        if (!at->ActiveSelf())
            return 0;
        std::vector<Group>& groups = groupsByNode.emplace_back();
        for (const auto& component : at->ComponentList()) {
            if (Canvas* canvas = ComponentCast<Canvas>(*component)) {
                if (!canvas->Enabled())
                    return 0;
                root = canvas;
                // A canvas further up overwrites this, so the outermost one wins. The size counts
                // its own node too: a canvas on the node's parent gives 2, and depths 0 and 1 are
                // multiplied while groups higher up are left out.
                rootAt = groupsByNode.size();
            } else if (const auto* group = ComponentCast<CanvasGroup>(*component); group && group->Enabled()) {
                groups.push_back({group->Alpha(), group->IgnoreParentGroups()});
            }
        }
    }
    if (!root || std::ranges::none_of(cameras, [&](const Ref<Camera>& camera) { return root->IsSeenBy(*camera); }))
        return 0;
    float alpha = 1;
    for (std::size_t depth = 0; depth < rootAt; ++depth) {
        for (const Group& group : groupsByNode[depth]) {
            alpha *= group.alpha;
            // This group's own alpha still counts: 0.5 here under a parent group of 0 gives 0.5,
            // not 0.
            if (group.ignoresParents)
                return alpha;
        }
    }
    return alpha;
}

bool Shows(const Ref<Node>& node, std::span<const Ref<Camera>> cameras) {
    if (!node || !node->ActiveInHierarchy())
        return false;
    for (const Ref<Graphic>& graphic : node->GetComponentsInChildren<Graphic>()) {
        if (!graphic->IsActiveAndEnabled() || graphic->Alpha() <= 0)
            continue;
        if (const Ref<Text> text = graphic.As<Text>(); text && text->GetText().empty())
            continue;
        if (CanvasOpacityAt(graphic->GetNode(), cameras) > 0)
            return true;
    }
    return false;
}

} // namespace Playtest
