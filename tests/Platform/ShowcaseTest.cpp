/*
 * Draws whole scenes and checks single pixels of the resulting pictures. Time is stepped first so
 * that movements and tweens reach a known state, then a screenshot is taken and colours are read
 * at places where one element should cover, clip or fade another.
 */
#include "Platform/Scene/Templates.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Support/Screenshot.h"
#include "Support/TestEngine.h"

namespace Testing {
namespace {

using ShowcaseTest = EngineTest;

// The picture is for looking at: screenshots/showcase.png in the build folder.
TEST_F(ShowcaseTest, EverythingDrawsTogetherAndBoardsAreDrawnWhereTheyHang) {
    const Ref<Node> showcase = Templates::Instantiate("Showcase/Showcase");
    StepSeconds(1.1f);
    const Bitmap screen = Screenshot("showcase", 1);
    const auto colorAt = [&](std::string_view path) {
        const Vec2 pixel = showcase->Find(path)->Position() * PixelsPerUnit;
        // Positions count from the middle of the screen with y upwards, while bitmap rows count
        // downwards, so y is subtracted.
        return screen.At(540 + static_cast<int>(pixel.x), 960 - static_cast<int>(pixel.y));
    };
    // Makes sure the plank has really swung before its pixel is read.
    EXPECT_GT(showcase->Find("Swinging/Plank")->Rotation(), 60);
    EXPECT_LT(colorAt("Swinging/Plank").b, 110);
    EXPECT_LT(colorAt("Held/Plank").r, 110);
}

TEST_F(ShowcaseTest, EffectsUnderACanvasAreOrderedClippedAndFadedLikeGraphics) {
    // The particle is far larger than the window, so only the mask can limit it. The window
    // reaches 100 pixels to each side of the centre, the cover 25.
    const Ref<Node> root = Build(R"(
        <Node name="Root">
          <Node name="Camera"><Camera size="9.6" background="#000000"/></Node>
          <Node name="Canvas"><Canvas camera="@Camera" sortingOrder="5"/>
            <Node name="Window" size="200 200"><RectMask/><CanvasGroup/>
              <Node name="Effect"><ParticleSystem sprite="kit/white" colors="#ff0000" burst="1" life="9" size="600"/></Node>
            </Node>
            <Node name="Cover" size="50 50"><Image sprite="kit/white" color="#0000ff"/></Node>
          </Node>
        </Node>)");
    Tweens::Fade(root->Find("Canvas/Window")->GetComponent<CanvasGroup>(), 0.2f, 0.1f);
    Tweens::Tint(root->Find("Canvas/Cover")->GetComponent<Image>(), Color::Rgb(0x00ff00), 0.1f);
    // Twice the length of both tweens, so both have ended.
    StepSeconds(0.2f);
    const Bitmap screen = Screenshot("effect_on_canvas", 1);
    // The three pixels lie 0, 80 and 120 to the right of the centre: on the cover, on the faded
    // effect (255 * 0.2 = 51), and beyond the mask.
    EXPECT_EQ(screen.At(540, 960), Rgba(0, 255, 0));
    EXPECT_EQ(screen.At(620, 960), Rgba(51, 0, 0));
    EXPECT_EQ(screen.At(660, 960), Rgba(0, 0, 0));

    // An order above the canvas's 5 lifts the effect over the cover. Red at 0.2 over green gives
    // 255 * 0.2 = 51 and 255 * 0.8 = 204.
    root->Find("Canvas/Window/Effect")->GetComponent<Renderer>()->SetSortingOrder(6);
    EXPECT_EQ(Screenshot("effect_on_canvas", 1).At(540, 960), Rgba(51, 204, 0));
}

} // namespace
} // namespace Testing
