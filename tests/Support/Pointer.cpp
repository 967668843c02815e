/*
 * Turns node paths into screen points and feeds pointer events there, stepping the engine so that
 * its frames handle them.
 */
#include "Support/Pointer.h"

#include "Platform/Host/Input.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Text.h"

namespace Testing {

Ref<Node> PointerTest::NodeAt(std::string_view path) {
    const Ref<Node> node = Scene::Find(path);
    if (!node)
        throw Error("No active node {}", path);
    return node;
}

std::string PointerTest::TextAt(std::string_view path) {
    return NodeAt(path)->GetComponentInChildren<Text>()->GetText();
}

Vec2 PointerTest::CenterOf(std::string_view path) {
    return EventSystem::ScreenCenterOf(*NodeAt(path));
}

void PointerTest::TapAt(Vec2 screen) {
    // Press and release are both fed before the first of the two frames runs.
    Input::FeedPointerDown(screen);
    Input::FeedPointerUp(screen);
    Step(2);
}

void PointerTest::Tap(std::string_view path) {
    const Ref<Node> node = NodeAt(path), taker = EventSystem::ClickTarget(CenterOf(path));
    // The taker may lie above or below the named node, as when a label's button takes the tap. A
    // mismatch is recorded, but the tap still goes ahead.
    if (!taker || !(node->IsInside(*taker) || taker->IsInside(*node)))
        ADD_FAILURE() << "A tap on " << path << " goes to " << (taker ? taker->Path() : "nothing");
    TapAt(CenterOf(path));
}

void PointerTest::Drag(Vec2 from, Vec2 to, int frames) {
    Input::FeedPointerDown(from);
    Step();
    for (int frame = 1; frame <= frames; ++frame) {
        // With four frames from x 0 to 100, the moves go to 25, 50, 75 and 100, so the release
        // happens where the last move ended.
        Input::FeedPointerMove(Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
        Step();
    }
    Input::FeedPointerUp(to);
    Step();
}

} // namespace Testing
