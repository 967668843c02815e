#pragma once

#include "Support/TestEngine.h"

namespace Testing {

/// An engine that is played with real pointer input. Paths are looked for among the active nodes, from any depth.
class PointerTest : public EngineTest {
protected:
    /// Throws when there is no such node.
    static Ref<Node> NodeAt(std::string_view path);
    static std::string TextAt(std::string_view path);
    /// The node's centre on the screen.
    static Vec2 CenterOf(std::string_view path);

    /// Presses for a frame and releases, whatever is there.
    void TapAt(Vec2 screen);
    /// Fails the test when something else would take the tap.
    void Tap(std::string_view path);
    /// In even steps, one a frame.
    void Drag(Vec2 from, Vec2 to, int frames = 10);
};

} // namespace Testing
