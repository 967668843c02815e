#include "Platform/Host/OffscreenHost.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Gpu.h"
#include "Platform/Render/GpuTextures.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/SpriteCache.h"
#include "Platform/Render/VirtualCamera.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Text/GlyphAtlas.h"
#include "Platform/Text/TextLayout.h"
#include "Support/Screenshot.h"
#include "Support/TestEngine.h"
#include "Support/ThreadsAhead.h"

#include <gmock/gmock.h>
#include <thread>

namespace Platform {

void PrintTo(Rgba color, std::ostream* out) {
    *out << fmt::format("({} {} {} {})", color.r, color.g, color.b, color.a);
}

} // namespace Platform

namespace Testing {
namespace {

constexpr Rgba Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255}, Black{0, 0, 0};

MATCHER_P2(IsNear, wanted, tolerance, "") {
    return std::max({std::abs(arg.r - wanted.r), std::abs(arg.g - wanted.g), std::abs(arg.b - wanted.b),
                     std::abs(arg.a - wanted.a)}) <= tolerance;
}

class Painter : public Drawable {
public:
    void Draw(DrawList& list) override { paint(list); }

    std::function<void(DrawList&)> paint;
};

void Fill(DrawList& list, Rect rect, Rgba color, const DrawStyle& style = {}) {
    Mesh mesh;
    mesh.AddRect(rect, {0, 0}, {1, 1}, color);
    list.Submit(mesh, {}, style);
}

Rect Square(float x, float y, float side) {
    return Rect::FromCenter({x, y}, Vec2(side));
}

TexturePtr Plain(Rgba color) {
    return Texture::FromBitmap(Bitmap(100, 100, color));
}

/// Without smaller copies; opaque.
TexturePtr OneLevel(Rgba color) {
    return Texture::FromBitmap(Bitmap(100, 100, color), {.levels = {Bitmap(100, 100, color)}});
}

/// One world unit is 50 pixels of the picture, and the origin is its centre.
class RenderingTest : public EngineTest {
protected:
    RenderingTest() { host.Attach(); }
    ~RenderingTest() override { engine.reset(); }

    void Paint(std::function<void(DrawList&)> paint) {
        Node::Create("Painter")->AddComponent<Painter>()->paint = std::move(paint);
    }

    Ref<SpriteRenderer> AddSquare(Rgba color, int order, Vec2 position = {}, float side = 1) {
        const Ref<Node> node = Node::Create("Square");
        node->SetPosition(position);
        node->SetLocalScale(side);
        const auto renderer = node->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprite::FromTexture(Plain(color)));
        renderer->SetSortingOrder(order);
        return renderer;
    }

    void Shoot() { picture = host.Capture(); }

    /// Draws a corner of each sprite at one texel a pixel, and expects what their loose copies give. With an `inset`,
    /// a square that far into the sprite, as a share of its size.
    void ExpectCornersRight(std::span<const SpritePtr> sprites, float inset = 0) {
        if (!_corners) {
            _corners = Node::Create("Corners")->AddComponent<Painter>();
            _corners->paint = [this](DrawList& list) {
                for (int i = 0; const SpritePtr& shown : _cornersOf) {
                    const SpritePtr sprite =
                        _fromLooseCopies ? Sprite::FromTexture(Sprites::LooseTexture(shown->name)) : shown;
                    Mesh mesh;
                    const Vec2 from = Vec2(2) + _inset * sprite->size;
                    mesh.AddRect(Square(-4.4f + i % 9 * 1.2f, -9.0f + i / 9 * 1.2f, 0.8f),
                                 sprite->UvAt(from / sprite->size), sprite->UvAt((from + Vec2(40)) / sprite->size));
                    list.Submit(mesh, {}, {.texture = sprite->texture.get()});
                    ++i;
                }
            };
        }
        _cornersOf = sprites;
        _inset = inset;
        _fromLooseCopies = true;
        const Bitmap wanted = host.Capture();
        _fromLooseCopies = false;
        Shoot();
        EXPECT_TRUE(std::ranges::equal(picture.Pixels(), wanted.Pixels(),
                                       [](Rgba drawn, Rgba loose) { return std::abs(drawn.g - loose.g) <= 3; }))
            << "from " << sprites.front()->name;
    }
    Rgba At(float x, float y) const { return picture.At(int(270 + x * 50), int(480 - y * 50)); }

    OffscreenHost host;
    Ref<Camera> camera =
        Build(R"(<Node name="Main Camera"><Camera background="#000000"/></Node>)")->GetComponent<Camera>();
    Bitmap picture;

private:
    Ref<Painter> _corners;
    std::span<const SpritePtr> _cornersOf;
    bool _fromLooseCopies = false;
    float _inset = 0;
};

TEST_F(RenderingTest, ARigBlendsToTheLiveVirtualCameraAndBackThenLetsGo) {
    const Ref<Node> rig = Build(R"(<Node name="Rig" pos="1 2"><Camera size="9.6"/><CameraRig blend="0.5"/></Node>)");
    const Ref<Node> target = Build(R"(<Node name="Target" pos="5 6"/>)");
    const Ref<Node> near = Build(R"(<Node name="Near" active="false"><VirtualCamera size="3" offset="0 1"/></Node>)");
    near->GetComponent<VirtualCamera>()->SetFollow(target);
    const Ref<Node> nearer =
        Build(R"(<Node name="Nearer" active="false"><VirtualCamera size="2" priority="30"/></Node>)");
    const Camera& camera = *rig->GetComponent<Camera>();
    Step();
    rig->SetPosition({2, 2}); // nothing is live: the rig leaves the camera alone
    Step();
    EXPECT_EQ(rig->Position(), Vec2(2, 2));

    near->SetActive(true);
    StepSeconds(0.25f);
    EXPECT_GT(camera.OrthographicSize(), 3.5f);
    EXPECT_LT(camera.OrthographicSize(), 9);
    StepSeconds(0.3f);
    EXPECT_NEAR(camera.OrthographicSize(), 3, 1e-4f);
    EXPECT_LT(glm::distance(rig->Position(), Vec2(5, 7)), 1e-4f);
    target->SetPosition({-1, 0});
    Step();
    EXPECT_LT(glm::distance(rig->Position(), Vec2(-1, 1)), 1e-4f);

    nearer->SetActive(true); // the higher priority wins
    StepSeconds(0.55f);
    EXPECT_NEAR(camera.OrthographicSize(), 2, 1e-4f);
    nearer->DestroyImmediate(); // back to the one still live
    StepSeconds(0.55f);
    EXPECT_NEAR(camera.OrthographicSize(), 3, 1e-4f);

    near->SetActive(false);
    StepSeconds(0.55f);
    EXPECT_NEAR(camera.OrthographicSize(), 9.6f, 1e-4f);
    EXPECT_LT(glm::distance(rig->Position(), Vec2(2, 2)), 1e-4f);
    rig->SetPosition({0, 0});
    Step();
    EXPECT_EQ(rig->Position(), Vec2(0, 0));
}

TEST_F(RenderingTest, SortsByOrderThenByHierarchy) {
    const auto red = AddSquare(Red, 5, {0, 0}, 2);
    const auto green = AddSquare(Green, -1, {1, 0}, 2);
    const auto blue = AddSquare(Blue, 5, {0, 1}, 2);
    Shoot();
    EXPECT_EQ(At(0.5f, -0.5f), Red);
    EXPECT_EQ(At(0.5f, 0.5f), Blue);
    EXPECT_EQ(At(1.5f, -0.5f), Green);

    blue->GetNode().SetAsFirstSibling();
    Shoot();
    EXPECT_EQ(At(0.5f, 0.5f), Red);

    red->GetNode().SetLocalScale(0);
    blue->SetEnabled(false);
    Shoot();
    EXPECT_EQ(At(0.5f, 0.5f), Green);

    green->GetNode().DestroyImmediate();
    Shoot();
    EXPECT_EQ(At(0.5f, 0.5f), Black);
}

TEST_F(RenderingTest, JoinsDrawCallsOnlyWhereThePictureStaysTheSame) {
    const TexturePtr red = Plain(Red), green = Plain(Green);
    bool sandwich = false;
    Paint([&](DrawList& list) {
        for (int i = 0; i < 10; ++i)
            Fill(list, Square(i - 4.5f, 3, 0.8f), White, {(i % 2 ? red : green).get()});
        if (sandwich) {
            Fill(list, Square(0, 0, 2), White, {red.get()});
            Fill(list, Square(0, 0, 1), White, {green.get()});
        }
    });
    Shoot();
    EXPECT_EQ(host.Stats().drawCalls, 2u);

    sandwich = true;
    Shoot();
    EXPECT_EQ(host.Stats().drawCalls, 3u);
    EXPECT_EQ(At(0, 0), Green);
    EXPECT_EQ(At(0.75f, 0), Red);
}

TEST_F(RenderingTest, MasksActOnTheirRangeOfOrdersOnly) {
    const auto addMask = [](Vec2 position, int order) {
        const auto node = Build(R"(<Node name="Hole"><SpriteMask sprite="kit/circle"/></Node>)");
        const auto mask = node->GetComponent<SpriteMask>();
        node->SetPosition(position);
        node->SetLocalScale(PixelsPerUnit / mask->Sprite()->size);
        mask->SetRange(order - 1, order);
    };
    AddSquare(Red, 9, {}, 6)->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    AddSquare(Green, 10, {}, 6)->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    AddSquare(Blue, 20, {}, 6)->SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    AddSquare(White, 30, {}, 6)->SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    addMask({-2, 0}, 10);
    addMask({2, 0}, 20);

    for (int frame = 0; frame < 2; ++frame) {
        Shoot();
        EXPECT_EQ(At(-2, 0), Red);
        EXPECT_EQ(At(-2.45f, 0.45f), Green) << "the mask is round";
        EXPECT_EQ(At(0, 0), Green);
        EXPECT_EQ(At(2, 0), Blue);
    }
}

TEST_F(RenderingTest, ClipsToRectanglesSoftEdgesAndShapes) {
    const SpritePtr rounded = Sprites::Get("kit/rounded");
    const ClipShape shape{rounded.get(), {{-400, -100}, {400, 100}}, Affine2::From({0, -4}, 0, Vec2(0.01f))};
    const Material clipped{.clipRect = Square(0, 8, 1)};
    Paint([&](DrawList& list) {
        const Clip hard{Square(0, 4, 2)}, soft{Square(0, 0, 2), {1, 0}}, shaped{.shape = shape};
        const Clip disjoint{Square(-3, 0, 1).Intersection(Square(3, 0, 1))};
        Fill(list, Square(0, 0, 30), Red, {.clip = &hard});
        Fill(list, Square(0, 0, 30), Green, {.clip = &soft});
        Fill(list, Square(0, 0, 30), Blue, {.clip = &shaped});
        Fill(list, Square(0, 0, 30), White, {.clip = &disjoint});
        Fill(list, Square(0, 0, 30), White, {.material = &clipped});
    });
    Shoot();
    EXPECT_EQ(At(0.98f, 4.98f), Red);
    EXPECT_EQ(At(1.02f, 4), Black);
    EXPECT_EQ(At(0, 2.98f), Black);
    EXPECT_THAT(At(0.5f, 0.95f), IsNear(Rgba(0, 128, 0), 6));
    EXPECT_EQ(At(0, 1.03f), Black);
    EXPECT_EQ(At(3.9f, -4), Blue);
    EXPECT_EQ(At(3.2f, -3.1f), Blue) << "slicing keeps the corner small";
    EXPECT_EQ(At(3.97f, -3.03f), Black);
    EXPECT_EQ(At(0, -5.1f), Black);
    EXPECT_EQ(At(2, 0), Black);
    EXPECT_EQ(At(0, 8), White);
    EXPECT_EQ(At(1, 8), Black);
}

TEST_F(RenderingTest, MaterialsShadeAndBlend) {
    AddSquare(Blue, 0, {}, 30);
    AddSquare(Red, 1, {-4, 0})->SetAlpha(0.5f);
    AddSquare(Red, 1, {-2, 0})->SetMaterial(Material::Load("Additive"));
    AddSquare(Green, 1, {0, 0})->SetMaterial(Material::Load("UIGrayMat"));

    Bitmap halves(100, 100, Red);
    halves.Paste(Bitmap(50, 100, Green), 50, 0);
    const auto scrolled = AddSquare(White, 1, {2, 0});
    scrolled->SetSprite(Sprite::FromTexture(Texture::FromBitmap(halves)));
    scrolled->OwnMaterial().textureOffset = {1000.5f, 0};

    Bitmap padded(200, 200, Black);
    padded.Paste(Bitmap(100, 100, White), 50, 50);
    const auto glow = AddSquare(White, 1, {0, 4});
    glow->SetSprite(Sprite::FromTexture(Texture::FromBitmap(padded)));
    glow->OwnMaterial() = {.shading = Shading::Glow, .glowColor = {1, 0, 0, 1}};

    Shoot();
    EXPECT_THAT(At(-4, 0), IsNear(Rgba(128, 0, 128), 2));
    EXPECT_EQ(At(-2, 0), Rgba(255, 0, 255));
    EXPECT_THAT(At(0, 0), IsNear(Rgba(150, 150, 150), 2));
    EXPECT_EQ(At(1.75f, 0), Green);
    EXPECT_EQ(At(2.25f, 0), Red);
    EXPECT_GT(At(0.55f, 4).r, 60);
    EXPECT_EQ(At(0.9f, 4), Blue) << "the black padding is not drawn";
}

TEST_F(RenderingTest, APicturePreparedOnAnotherThreadIsDrawnAsOneMadeInTheFrame) {
    // Partly clear, so that its alpha counts; drawn at its size and at an eighth of it, from its smallest copy.
    Bitmap halves(128, 128, Rgba(200, 40, 90, 128));
    halves.Paste(Bitmap(64, 128, Rgba(20, 220, 60)), 0, 0);
    // Prepared for a drawing 16 pixels wide, it holds only the copies that such a drawing samples.
    TexturePtr prepared, small;
    std::thread([&] {
        prepared = GpuTextures::PreparePicture(halves);
        small = GpuTextures::PreparePicture(halves, 16);
    }).join();
    EXPECT_EQ(small->Width(), 32);
    const TexturePtr plain = Texture::FromBitmap(halves);
    for (const auto& [texture, x] : {std::pair{prepared, -3.0f}, {plain, 3.0f}}) {
        AddSquare(White, 1, {x, 2}, 2.56f)->SetSprite(Sprite::FromTexture(texture));
        AddSquare(White, 1, {x, -2}, 0.32f)->SetSprite(Sprite::FromTexture(texture));
    }
    // At the size of the whole, as a picture in a box of its own is.
    Sprite halfSize = *Sprite::FromTexture(small);
    halfSize.size = Sprite::FromTexture(plain)->size;
    AddSquare(White, 1, {0, -2}, 0.32f)->SetSprite(std::make_shared<const Sprite>(halfSize));
    Shoot();
    for (const Vec2 at : {Vec2(-0.6f, 2), Vec2(0.6f, 2), Vec2(-0.08f, -2), Vec2(0.08f, -2)}) {
        EXPECT_EQ(At(at.x - 3, at.y), At(at.x + 3, at.y)) << at.x << ", " << at.y;
        EXPECT_NE(At(at.x - 3, at.y), Black) << at.x << ", " << at.y;
    }
    EXPECT_EQ(At(-0.08f, -2), At(2.92f, -2));
    EXPECT_EQ(At(0.08f, -2), At(3.08f, -2));
    EXPECT_FALSE(prepared->TakeCopies()) << "the first filling has taken its copies";
}

TEST_F(RenderingTest, APlainColourIsDrawnAsThoughFromAWhiteTexture) {
    // A shade, a clipped and a greyed one over a picture of stripes: without a texture, and then with a white one.
    Bitmap stripes(100, 100, Red);
    for (int y = 0; y < 100; y += 20)
        stripes.Paste(Bitmap(100, 10, Rgba(40, 200, 90)), 0, y);
    const TexturePtr striped = Texture::FromBitmap(stripes), white = Plain(White);
    const auto grey = Material::Load("UIGrayMat");
    const Texture* texture = nullptr;
    Paint([&](DrawList& list) {
        Mesh under;
        under.AddRect(Square(0, 0, 12), {0, 0}, {1, 1});
        list.Submit(under, {}, {.texture = striped.get()});
        const Clip soft{Square(0, 3, 4), {1, 1}};
        Fill(list, Square(0, 0, 30), Rgba(42, 19, 48, 184), {.texture = texture});
        Fill(list, Square(0, 0, 30), Rgba(200, 120, 40, 128), {.texture = texture, .clip = &soft});
        Fill(list, Square(0, -3, 3), Rgba(20, 90, 250), {.texture = texture, .material = grey.get()});
    });
    Shoot();
    const Bitmap plain = picture;
    texture = white.get();
    Shoot();
    EXPECT_TRUE(std::ranges::equal(plain.Pixels(), picture.Pixels()));
    EXPECT_NE(At(0, 3), At(0, 0)) << "each is drawn";
    EXPECT_NE(At(0, -3), At(0, 0));
}

TEST_F(RenderingTest, ACallIsToldNewOnlyInAStateThatNoDrawHasBeenInBefore) {
    // An opaque picture of one level, as a backdrop is, is drawn unblended, and a clear one with smaller copies, or
    // one greyed, in states of their own.
    const TexturePtr red = OneLevel(Red), clear = Plain(Rgba(0, 0, 255, 128));
    bool greyed = false;
    const auto grey = Material::Load("UIGrayMat");
    Paint([&](DrawList& list) {
        // Once the clear one is greyed it is drawn alone, so that the slowest call is it whatever the clock says.
        if (!greyed)
            Fill(list, Square(-2, 0, 2), White, {.texture = red.get()});
        Fill(list, Square(2, 0, 2), White, {.texture = clear.get(), .material = greyed ? grey.get() : nullptr});
    });
    const DrawingWork& work = host.Graphics().Work();
    Shoot();
    EXPECT_EQ(work.newStates, 2);
    EXPECT_THAT(work.slowestCall.newState, testing::Not(testing::IsEmpty()));
    Shoot();
    EXPECT_EQ(work.newStates, 0);
    EXPECT_THAT(work.slowestCall.newState, testing::IsEmpty());
    greyed = true;
    Shoot();
    EXPECT_EQ(work.newStates, 1);
    EXPECT_THAT(work.slowestCall.newState, testing::HasSubstr("adjust"));
}

TEST_F(RenderingTest, DrawingInTheGamesStatesAheadShowsNothingAndLeavesThemNewToNoCall) {
    // A backdrop, a picture with smaller copies and a plain colour: states that the game draws in.
    const TexturePtr red = OneLevel(Red), clear = Plain(Rgba(0, 0, 255, 128));
    Paint([&](DrawList& list) {
        Fill(list, Square(-2, 0, 2), White, {.texture = red.get()});
        Fill(list, Square(2, 0, 2), White, {.texture = clear.get()});
        Fill(list, Square(0, 3, 2), Rgba(20, 90, 250));
    });
    Gpu& gpu = host.Graphics();
    gpu.BeginPicture(64, 64);
    gpu.Fill({0, 1, 0, 1});
    for (DriverState state : WarmUp::DriverStates()) {
        EXPECT_FALSE(gpu.DrawInState(state)) << "a state of the window, into a picture";
        state.intoPicture = true;
        EXPECT_TRUE(gpu.DrawInState(state)) << state.Describe();
    }
    const Bitmap drawn = gpu.ReadBack();
    EXPECT_TRUE(std::ranges::all_of(drawn.Pixels(), [](Rgba pixel) { return pixel == Green; }));
    EXPECT_EQ(gpu.StatesDrawn().size(), WarmUp::DriverStates().size());
    Shoot();
    EXPECT_EQ(gpu.Work().newStates, 0);
    EXPECT_EQ(At(-2, 0), Red);
}

TEST_F(RenderingTest, TheFirstFrameOfTheWarmUpDrawsInTheLoadingScreensStatesAndTheRestFollow) {
    // Its backdrop, unblended, and its logo, whose smaller copies it is drawn from one of: before the frame's own
    // drawing, which waits for its pictures.
    using Sampling = DriverState::Sampling;
    Gpu& gpu = host.Graphics();
    const auto drawFrame = [&] {
        gpu.BeginWindow(64, 64, Screen::Size());
        Rendering::Draw(Rendering::ListScreen(), gpu);
    };
    WarmUp::Start({});
    drawFrame();
    EXPECT_THAT(gpu.StatesDrawn(),
                testing::ElementsAre(DriverState{.picture = Sampling{}, .blends = false},
                                     DriverState{.picture = Sampling{.hasCopies = true, .isOneLevel = true}}));
    for (std::size_t drawn = 2; drawn < WarmUp::DriverStates().size(); drawn = gpu.StatesDrawn().size()) {
        drawFrame();
        ASSERT_GT(gpu.StatesDrawn().size(), drawn) << "each frame after the first draws in one or more";
    }
    EXPECT_TRUE(std::ranges::equal(gpu.StatesDrawn(), WarmUp::DriverStates()));
}

TEST_F(RenderingTest, TheWarmUpGoesOnInFramesNotDrawnAndLeavesTheSecondFrameFree) {
    // A loading screen that stays as it is is not drawn again; the warm-up goes on behind it all the same, from the
    // third frame on, which the start-up's first steps no longer wait for: the sprite cache's memory first.
    Gpu& gpu = host.Graphics();
    WarmUp::Start({});
    for (int frame = 1; frame <= 2; ++frame) {
        gpu.BeginWindow(64, 64, Screen::Size());
        Rendering::Draw(Rendering::ListScreen(), gpu);
        EXPECT_FALSE(gpu.Work().cacheAllocated) << "frame " << frame;
    }
    WarmUp::StepUndrawn(gpu);
    EXPECT_TRUE(gpu.Work().cacheAllocated);
}

TEST_F(RenderingTest, WhatAnOpaquePlainGroundOverTheWholeViewCoversIsNotDrawn) {
    // Under a ground over the whole view, which a full-screen form lays first, only what lies over it is drawn. A
    // ground that lets anything show through, by its colour or at an edge, hides nothing.
    const TexturePtr red = Plain(Red), blue = Plain(Blue);
    const Rgba sand(240, 220, 184);
    Rgba ground = sand;
    Rect groundRect = Square(0, 0, 30);
    bool under = true;
    Paint([&](DrawList& list) {
        if (under)
            Fill(list, Square(0, 0, 4), Red, {.texture = red.get()});
        Fill(list, groundRect, ground);
        Fill(list, Square(0, 3, 2), White, {.texture = blue.get()});
    });
    Shoot();
    EXPECT_EQ(host.Stats().drawCalls, 2u);
    EXPECT_EQ(At(0, 0), sand);
    EXPECT_EQ(At(0, 3), Blue);
    const Bitmap covered = picture;
    under = false;
    Shoot();
    EXPECT_TRUE(std::ranges::equal(covered.Pixels(), picture.Pixels()));

    under = true;
    ground.a = 254;
    Shoot();
    EXPECT_EQ(host.Stats().drawCalls, 3u);
    EXPECT_NE(At(0, 0), At(3, 0)) << "the red square shows through";
    ground = sand;
    groundRect = Rect{{-5.3f, -10}, {10, 10}}; // the view is 10.8 units wide: five columns of pixels are left out
    Shoot();
    EXPECT_EQ(host.Stats().drawCalls, 3u);
    EXPECT_EQ(picture.At(0, 480), Black);
}

TEST_F(RenderingTest, WhatAPicturesOpaqueMiddleCoversIsDrawnOnlyAroundIt) {
    // A panel of 200 texels, blue but for a clear frame and notched corners, over a red square and a shade over the
    // whole view; a white square over it. Drawn at one texel a pixel.
    Bitmap pixels(200, 200, Rgba(0, 0, 0, 0));
    pixels.Paste(Bitmap(184, 184, Blue), 8, 8);
    for (const auto& [x, y] : {std::pair{8, 8}, {186, 8}, {8, 186}, {186, 186}})
        pixels.Paste(Bitmap(6, 6, Rgba(0, 0, 0, 0)), x, y);
    const TexturePtr panel = Texture::FromBitmap(pixels), red = Plain(Red), white = Plain(White), green = Plain(Green);
    auto sliced = std::make_shared<Sprite>(*Sprite::FromTexture(panel));
    sliced->border = {40, 40, 40, 40};
    const Rect panelRect = Rect::FromCenter({0, 0}, {10, 16}); // 500 x 800 pixels
    TexturePtr shown = panel;
    Rgba tint = White;
    bool masked = false;
    Paint([&](DrawList& list) {
        if (masked) {
            Mesh mask;
            mask.AddRect(Square(0, 0, 3), {0, 0}, {1, 1});
            list.SubmitMask(mask, {}, red.get(), -1, 0);
        }
        Fill(list, Square(0, 0, 4), Red,
             {.texture = red.get(),
              .maskInteraction = masked ? MaskInteraction::VisibleInsideMask : MaskInteraction::None});
        Fill(list, Square(0, 0, 30), Rgba(42, 19, 48, 184));
        Mesh mesh;
        mesh.AddSliced(*sliced, panelRect, tint, 0.02f, true);
        list.Submit(mesh, {}, {.texture = shown.get()});
        Fill(list, Square(0, 3, 2), White, {.texture = white.get()});
        if (masked) // over the panel, where the mask made before it lies
            Fill(list, Square(0, 0, 2), Green,
                 {.texture = green.get(), .maskInteraction = MaskInteraction::VisibleInsideMask});
    });
    Gpu& gpu = host.Graphics();
    const auto drawn = [&](bool covering) {
        gpu.BeginPicture(540, 960);
        gpu.Fill({0, 0, 0, 1});
        const std::vector<Batches> views = Rendering::ListScreen();
        const std::optional<Gpu::Cover> cover = gpu.FindCover(views);
        for (const Batches& view : views)
            gpu.Draw(view, 0, covering && cover ? cover->call : 0, cover ? cover->box : PixelRect{});
        return std::pair{gpu.ReadBack(), cover};
    };

    const auto [plain, cover] = drawn(false);
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(cover->call, 2u) << "the panel's, after the red square and the shade";
    // Inside the texels of the frame and the notches, wider than the middle slice, in the target's rows upwards.
    const PixelRect& box = cover->box;
    EXPECT_GE(box.left, 20 + 8 + 6);
    EXPECT_LE(box.right, 520 - 8 - 6);
    EXPECT_GE(box.bottom, 80 + 8 + 6);
    EXPECT_LE(box.top, 880 - 8 - 6);
    EXPECT_GT(box.right - box.left, 500 - 2 * 40) << "the sides join the middle";
    EXPECT_GT(box.top - box.bottom, 800 - 2 * 40);
    for (int y = box.bottom; y < box.top; y += 7)
        for (int x = box.left; x < box.right; x += 7)
            ASSERT_EQ(plain.At(x, 959 - y), x >= 220 && x < 320 && y >= 580 && y < 680 ? White : Blue)
                << x << ", " << y;
    const Bitmap covered = drawn(true).first;
    EXPECT_TRUE(std::ranges::equal(plain.Pixels(), covered.Pixels()));
    Shoot();
    EXPECT_TRUE(std::ranges::equal(plain.Pixels(), picture.Pixels())) << "as the screen is drawn";

    // A mask made under the panel is made whole, for what is drawn over the panel.
    masked = true;
    const auto [maskedPlain, maskedCover] = drawn(false);
    ASSERT_TRUE(maskedCover.has_value());
    EXPECT_EQ(maskedCover->box, box);
    EXPECT_EQ(maskedPlain.At(270, 480), Green);
    EXPECT_TRUE(std::ranges::equal(maskedPlain.Pixels(), drawn(true).first.Pixels()));
    masked = false;

    // No cover where the panel lets anything through.
    tint.a = 254;
    EXPECT_FALSE(drawn(false).second.has_value());
    tint.a = 255;
    pixels.At(100, 100).a = 254;
    shown = Texture::FromBitmap(pixels);
    EXPECT_FALSE(drawn(false).second.has_value()) << "a clear texel in the middle";
}

TEST_F(RenderingTest, CamerasDrawTheirLayersInStackOrder) {
    camera->SetCullingMask(1);
    const auto overlay =
        Build(R"(<Node name="Overlay" pos="100 0"><Camera overlay="true" cullingMask="3 8-10"/></Node>)")
            ->GetComponent<Camera>();
    AddSquare(Red, 100, {}, 4);
    AddSquare(Green, 0, {100, 0})->GetNode().SetLayer(9);
    AddSquare(Blue, 1, {100, 0})->GetNode().SetLayer(11);
    Shoot();
    EXPECT_EQ(At(0, 0), Red);

    Camera::Main()->Stack().push_back(overlay);
    Shoot();
    EXPECT_EQ(At(0, 0), Green);
    EXPECT_EQ(At(1, 0), Red);

    Build(R"(<Node name="Late"><Camera depth="1" cullingMask="" background="#ffffff"/></Node>)");
    Shoot();
    EXPECT_EQ(At(0, 0), White);
}

TEST_F(RenderingTest, CameraConvertsBetweenScreenAndWorld) {
    Screen::SetShape(768, 1024);
    EXPECT_EQ(Screen::Size(), Vec2(1440, 1920));
    camera->GetNode().SetPosition({10, 20});
    camera->SetOrthographicSize(4.8f);
    EXPECT_LT(glm::distance(camera->WorldToScreen({11, 24.8f}), Vec2(920, 1920)), 0.01f);
    EXPECT_LT(glm::distance(camera->ScreenToWorld({0, 0}), Vec2(6.4f, 15.2f)), 0.001f);
    EXPECT_EQ(Letterbox(1000, 960, {1080, 1920}), (Rect{{230, 0}, {770, 960}}));
    EXPECT_EQ(Letterbox(540, 1000, {1080, 1920}), (Rect{{0, 20}, {540, 980}}));
}

TEST_F(RenderingTest, SnapshotSurvivesAFileAndComesBackUpright) {
    const auto snapshot = Build(R"(<Node name="Snapshot" pos="100 0"><Camera size="1" targetSize="600 450"/></Node>)");
    AddSquare(Red, 0, {100, 0.5f});
    AddSquare({0, 255, 0, 128}, 0, {100, -0.5f});
    const auto file = dataFolder.Path() / "Gallery/1.png";
    snapshot->GetComponent<Camera>()->Render().value().SavePng(file);

    const Bitmap stored = Bitmap::LoadPng(file);
    ASSERT_EQ(stored.Width(), 600);
    EXPECT_EQ(stored.At(300, 100), Red);
    EXPECT_THAT(stored.At(300, 350), IsNear(Rgba(0, 255, 0, 128), 2));
    EXPECT_EQ(stored.At(0, 0).a, 0);

    const SpritePtr sprite = Sprite::FromTexture(Texture::FromBitmap(stored));
    EXPECT_EQ(sprite->AlphaAt({0.5f, 0.8f}), 1);
    EXPECT_EQ(sprite->AlphaAt({0.5f, 1.1f}), 0);
    AddSquare(White, 0)->SetSprite(sprite);
    Shoot();
    EXPECT_EQ(At(0, 1), Red);

    EXPECT_THROW(Bitmap::LoadPng(SourceFolder() / "CMakeLists.txt"), Error);
    EXPECT_THROW(stored.SavePng(file / "under a file.png"), Error);
}

TEST_F(RenderingTest, APictureReadIntoABorderRepeatsItsOuterPixels) {
    // Each pixel of a 3 x 2 picture its own colour, so that any pixel read from the wrong place shows.
    Bitmap picture(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            picture.At(x, y) = Rgba(x * 100, y * 200, 50, 255 - x - y);
    }
    const auto file = dataFolder.Path() / "picture.png";
    picture.SavePng(file);

    struct Case {
        int width, height, left, top;
    };
    // Room to spare on every side; none on the right and below; too little, which drops the rest.
    for (const Case& room : {Case{8, 7, 2, 3}, Case{5, 4, 2, 2}, Case{4, 3, 2, 2}}) {
        const Bitmap padded = Bitmap::LoadPng(file, room.width, room.height, room.left, room.top);
        ASSERT_EQ(padded.Width(), room.width);
        ASSERT_EQ(padded.Height(), room.height);
        for (int y = 0; y < room.height; ++y) {
            for (int x = 0; x < room.width; ++x) {
                const int shownWidth = std::min(3, room.width - room.left);
                const int shownHeight = std::min(2, room.height - room.top);
                EXPECT_EQ(padded.At(x, y), picture.At(std::clamp(x - room.left, 0, shownWidth - 1),
                                                      std::clamp(y - room.top, 0, shownHeight - 1)))
                    << x << ", " << y << " in " << room.width << " x " << room.height;
            }
        }
    }
    EXPECT_THROW(Bitmap::LoadPng(file, 4, 4, 4, 0), Error);
    EXPECT_THROW(Bitmap::LoadPng(SourceFolder() / "CMakeLists.txt", 8, 8, 2, 2), Error);
}

TEST_F(RenderingTest, AtlasNeighboursNeverBleedAtAnyScale) {
    // More than fit one page, of sizes that do not line up with anything.
    constexpr int Count = 30;
    const auto colorOf = [](int i) { return Rgba(i % 2 * 255, i % 3 * 127, i * 8); };
    std::string index;
    for (int i = 0; i < Count; ++i) {
        const int side = i % 2 ? 590 - i : 33 + i;
        index += fmt::format("test/{0}\t{1}\t{1}\t0.5\t0.5\t0\t0\t0\t0\n", i, side);
        Bitmap(side, side, colorOf(i)).SavePng(assetFolder.Path() / fmt::format("Art/test/{}.png", i));
    }
    WriteAsset("Art/sprites.tsv", index);
    Restart();
    Build(R"(<Node name="Camera"><Camera/></Node>)");
    const auto placeOf = [](int i) { return Vec2(i % 6 - 3, i / 6) + 0.01f; };

    for (const float side : {0.06f, 0.9f}) {
        Paint([=](DrawList& list) {
            for (int i = 0; i < Count; ++i) {
                const SpritePtr sprite = Sprites::Get(fmt::format("test/{}", i));
                Mesh mesh;
                mesh.AddSprite(*sprite, {placeOf(i) - 0.002f, placeOf(i) + side + 0.002f});
                list.Submit(mesh, {}, {sprite->texture.get()});
            }
        });
        Shoot();
        for (int i = 0; i < Count; ++i) {
            for (const Vec2 corner : {placeOf(i), placeOf(i) + side})
                EXPECT_THAT(At(corner.x, corner.y), IsNear(colorOf(i), 1)) << "sprite " << i << " at size " << side;
        }
    }
    EXPECT_EQ(host.Stats().drawCalls, 1u);
    EXPECT_FALSE(Sprites::Find("test/../test/1"));
}

TEST_F(RenderingTest, PicturesDrawnSmallAreSampledFromTheSmallerCopyOfTheirSize) {
    // Stripes a texel wide, across in an atlas sprite and down in a picture, and two texels wide down in another: the
    // first copy of the narrow ones is grey, the second of the wide ones too.
    constexpr int Side = 96;
    const auto striped = [](int width, bool across) {
        Bitmap pixels(Side, Side);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                pixels.At(x, y) = (across ? y : x) / width % 2 ? Black : White;
        return pixels;
    };
    striped(1, true).SavePng(assetFolder.Path() / "Art/test/rows.png");
    WriteAsset("Art/sprites.tsv", fmt::format("test/rows\t{0}\t{0}\t0.5\t0.5\t0\t0\t0\t0\n", Side));
    Restart();
    Build(R"(<Node name="Camera"><Camera background="#000000"/></Node>)");
    const SpritePtr rows = Sprites::Get("test/rows");
    const SpritePtr columns = Sprite::FromTexture(Texture::FromBitmap(striped(1, false)));
    const SpritePtr wideColumns = Sprite::FromTexture(Texture::FromBitmap(striped(2, false)));

    // The left and top of the stripes in the picture's pixels, and their side there.
    constexpr int Left = 100, Top = 200;
    SpritePtr shown;
    int drawn = 0;
    Paint([&](DrawList& list) {
        Mesh mesh;
        const Vec2 topLeft((Left - 270) / 50.f, (480 - Top) / 50.f);
        mesh.AddSprite(*shown, {topLeft - Vec2(0, drawn / 50.f), topLeft + Vec2(drawn / 50.f, 0)});
        list.Submit(mesh, {}, {shown->texture.get()});
    });
    enum class Seen { Stripes, Grey, Contrast };
    const struct {
        SpritePtr sprite;
        int texelsPerPixel;
        Seen seen;
    } cases[] = {{rows, 1, Seen::Stripes},    {columns, 1, Seen::Stripes}, {rows, 3, Seen::Grey},
                 {columns, 3, Seen::Grey},    {columns, 6, Seen::Grey},    {wideColumns, 3, Seen::Contrast},
                 {wideColumns, 6, Seen::Grey}};
    for (const auto& [sprite, texelsPerPixel, seen] : cases) {
        shown = sprite;
        drawn = Side / texelsPerPixel;
        Shoot();
        const glm::ivec2 step = sprite == rows ? glm::ivec2(0, 1) : glm::ivec2(1, 0);
        std::vector<int> greens;
        for (int i = 0; i < drawn; ++i) {
            const glm::ivec2 at = glm::ivec2(Left, Top) + drawn / 2 * (glm::ivec2(1) - step) + i * step;
            greens.push_back(picture.At(at.x, at.y).g);
        }
        const std::string name = fmt::format("{} at {} texels a pixel",
                                             sprite == rows      ? "rows"
                                             : sprite == columns ? "columns"
                                                                 : "wide columns",
                                             texelsPerPixel);
        for (int i = 0; seen == Seen::Stripes && i < drawn; ++i)
            ASSERT_NEAR(greens[i], i % 2 ? 0 : 255, 1) << name << ", " << i;
        for (int i = 0; seen == Seen::Grey && i < drawn; ++i)
            ASSERT_NEAR(greens[i], 128, 8) << name << ", " << i;
        if (seen == Seen::Contrast)
            EXPECT_GT(std::ranges::max(greens) - std::ranges::min(greens), 120) << name;
    }
}

TEST_F(RenderingTest, SpritesStayThemselvesWhileTheCacheTurnsOverAndGrows) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    constexpr std::size_t AtOnce = 16;
    for (std::size_t first = 0; first + AtOnce <= boards.size(); first += AtOnce)
        ExpectCornersRight(std::span(boards).subspan(first, AtOnce));
    const SpriteCache& cache = SpriteCache::Current();
    EXPECT_GT(cache.Places().back().serial, cache.Places().size()) << "nothing had to make room";
    EXPECT_LE(cache.UsedHeight(), SpriteCache::UsualHeight);

    ExpectCornersRight(std::span(boards).first(4 * AtOnce));
    EXPECT_GT(cache.UsedHeight(), SpriteCache::UsualHeight);
}

// A mesh of atlas sprites listed frame after frame and told what changed shows in each frame what a fresh listing
// would: after quads rewritten and one past the kept ones changed untold, a move, a tint, and screens of other
// sprites that have put out from the cache all that it showed.
TEST_F(RenderingTest, AKeptListingShowsWhatAFreshListingWould) {
    std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    const Texture* page = boards.front()->texture.get();
    const auto others =
        std::ranges::partition(boards, [&](const SpritePtr& board) { return board->texture.get() == page; });
    const std::vector<SpritePtr> mine(boards.begin(), others.begin()), theirs(others.begin(), others.end());
    ASSERT_GE(mine.size(), 6u);
    constexpr int Side = 6, Quads = Side * Side;
    const auto quadOf = [&](int i, const Sprite& sprite) {
        Mesh quad;
        quad.AddSprite(sprite, Square(-3.0f + i % Side, -3.0f + i / Side, 0.9f));
        return quad.vertices;
    };
    Mesh mesh;
    for (int i = 0; i < Quads; ++i)
        mesh.AddSprite(*mine[i % 4], Square(-3.0f + i % Side, -3.0f + i / Side, 0.9f));
    KeptListing kept;
    kept.KeepVertices(4 * (Quads - 1));
    Affine2 toWorld;
    Color tint{1, 1, 1, 1};
    bool keeps = true, hidden = false;
    std::span<const SpritePtr> shownBeside;
    Paint([&](DrawList& list) {
        const DrawStyle style{.texture = page, .tint = tint};
        if (!hidden && keeps)
            list.Submit(mesh, toWorld, style, kept);
        else if (!hidden)
            list.Submit(mesh, toWorld, style);
        for (int i = 0; const SpritePtr& sprite : shownBeside) {
            Mesh other;
            other.AddSprite(*sprite, Square(-4.0f + i % 4 * 2.5f, -8.0f + i / 4 * 4.0f, 2.0f));
            list.Submit(other, {}, {.texture = sprite->texture.get()});
            ++i;
        }
    });
    const auto expectAsFresh = [&](std::string_view after) {
        keeps = true;
        Shoot();
        const Bitmap listedOnce = picture;
        keeps = false;
        Shoot();
        EXPECT_TRUE(std::ranges::equal(listedOnce.Pixels(), picture.Pixels())) << "after " << after;
    };

    expectAsFresh("the first frame");
    for (const int quad : {7, 20}) {
        std::ranges::copy(quadOf(quad, *mine[5]), mesh.vertices.begin() + 4 * quad);
        kept.Rewritten(4 * quad, 4);
    }
    std::ranges::copy(quadOf(Quads - 1, *mine[4]), mesh.vertices.end() - 4);
    expectAsFresh("quads rewritten");
    toWorld = Affine2::From({0.5f, 0.25f}, 0, Vec2(1));
    expectAsFresh("a move");
    tint = {1, 0.5f, 0.5f, 1};
    expectAsFresh("a tint");

    const SpriteCache& cache = SpriteCache::Current();
    const std::uint64_t newest = cache.Places().back().serial;
    hidden = true;
    for (std::size_t next = 0; next + 16 <= theirs.size() && cache.Places().front().serial <= newest; next += 16) {
        shownBeside = std::span(theirs).subspan(next, 16);
        Shoot();
    }
    ASSERT_GT(cache.Places().front().serial, newest) << "the other boards never put out the mesh's";
    hidden = false;
    shownBeside = {};
    expectAsFresh("its sprites moved in the cache");
}

TEST_F(RenderingTest, ANewScreenOfSpritesIsPackedAfreshWhileAFewNewOnesFillTheGaps) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    constexpr std::size_t AtOnce = 16;
    const SpriteCache& cache = SpriteCache::Current();
    const auto heldSerials = [&] {
        std::vector<std::uint64_t> serials;
        for (const SpriteCache::Place& place : cache.Places())
            serials.push_back(place.serial);
        return serials;
    };
    const auto hasMadeRoom = [&] {
        return !cache.Places().empty() && cache.Places().back().serial > cache.Places().size();
    };
    // Screens of new sprites, until one has to make room: only its own sprites are then left.
    std::size_t next = 0;
    for (; next + AtOnce <= boards.size() && !hasMadeRoom(); next += AtOnce)
        ExpectCornersRight(std::span(boards).subspan(next, AtOnce));
    ASSERT_TRUE(hasMadeRoom()) << "the boards never fill the cache";
    EXPECT_EQ(cache.Places().size(), AtOnce);
    const std::vector<std::uint64_t> packed = heldSerials();

    // A few new ones beside that screen go into the gaps, and what it holds stays where it is.
    const std::span<const SpritePtr> screen = std::span(boards).subspan(next - AtOnce, AtOnce);
    std::vector<SpritePtr> more(screen.begin(), screen.end());
    more.push_back(boards[next % boards.size()]);
    ExpectCornersRight(more);
    std::vector<std::uint64_t> kept = heldSerials();
    ASSERT_EQ(kept.size(), AtOnce + 1);
    kept.pop_back();
    EXPECT_EQ(kept, packed);
}

TEST_F(RenderingTest, ANewScreenMovesWhatItShowsOfTheOneBeforeWithItsPixels) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    constexpr std::size_t AtOnce = 28, Shared = 2;
    const SpriteCache& cache = SpriteCache::Current();
    // Screens that each show the two smallest sprites of the one before, until one starts the cache over: those two
    // are moved, and filled last, after larger ones may have been filled where they lay.
    bool hasStartedOver = false;
    std::vector<SpritePtr> screen;
    for (std::size_t next = 0; next + AtOnce <= boards.size() && !hasStartedOver; next += AtOnce) {
        std::ranges::sort(screen, {}, [](const SpritePtr& board) { return board->size.x * board->size.y; });
        screen.resize(std::min(screen.size(), Shared));
        screen.insert(screen.end(), boards.begin() + next, boards.begin() + next + AtOnce);
        const std::uint64_t placedBefore = cache.Places().empty() ? 0 : cache.Places().back().serial;
        ExpectCornersRight(screen, 0.4f);
        hasStartedOver =
            next > 0 && cache.Places().size() == screen.size() && cache.Places().front().serial > placedBefore;
    }
    EXPECT_TRUE(hasStartedOver) << "the boards never fill the cache";
}

// A screen that packs most of the usual rows, then a frame that shows every other of its sprites and a large one that
// finds no gap between them: a few of those move aside with their pixels, and the cache does not start over.
TEST_F(RenderingTest, SpritesMovedAsideForOneThatFindsNoGapKeepTheirPixels) {
    std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    const auto cells = [](const SpritePtr& board) {
        return std::int64_t(std::ceil(board->size.x / SpriteCache::CellSide)) *
               std::int64_t(std::ceil(board->size.y / SpriteCache::CellSide));
    };
    std::erase_if(boards, [](const SpritePtr& board) { return std::max(board->size.x, board->size.y) > 800; });
    std::ranges::sort(boards, {}, cells);
    const SpritePtr large = boards.back();
    boards.pop_back();
    constexpr std::int64_t UsualCells =
        std::int64_t(SpriteCache::Width / SpriteCache::CellSide) * (SpriteCache::UsualHeight / SpriteCache::CellSide);
    std::vector<SpritePtr> screen;
    for (std::int64_t taken = 0; const SpritePtr& board : boards) {
        if ((taken += cells(board)) > UsualCells * 3 / 4)
            break;
        screen.push_back(board);
    }
    ExpectCornersRight(screen);
    const SpriteCache& cache = SpriteCache::Current();
    ASSERT_LE(cache.UsedHeight(), SpriteCache::UsualHeight);

    std::vector<SpritePtr> next;
    for (std::size_t i = 0; i < screen.size(); i += 2)
        next.push_back(screen[i]);
    next.push_back(large);
    ExpectCornersRight(next);
    EXPECT_TRUE(cache.HasMovedAside()) << "the large one found a gap";
    EXPECT_FALSE(cache.HasStartedOver());
    EXPECT_LE(cache.UsedHeight(), SpriteCache::UsualHeight);
}

TEST_F(RenderingTest, SpritesDecodedAheadAreTakenByTheFrameThatShowsThemOrDroppedByTheNextCall) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    const auto namesOf = [](std::span<const SpritePtr> sprites) {
        std::vector<std::string> names;
        for (const SpritePtr& sprite : sprites)
            names.push_back(sprite->name);
        return names;
    };
    WarmUp::DecodeAhead(namesOf(std::span(boards).first(2)));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 0u) << "no frame has been drawn yet";

    Shoot();
    std::vector<std::string> names = namesOf(std::span(boards).first(6));
    names.push_back("boards/none");
    names.push_back(names.front());
    WarmUp::DecodeAhead(names);
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 6u);
    ExpectCornersRight(std::span(boards).first(4));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 2u);

    // Those that the cache holds are not decoded again.
    WarmUp::DecodeAhead(namesOf(std::span(boards).subspan(2, 6)));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 4u);
    ExpectCornersRight(std::span(boards).subspan(4, 4));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 0u);

    // Beside a new screen's worth they are, for the frame that shows that starts the cache over.
    WarmUp::DecodeAhead(namesOf(boards));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), boards.size());

    // Not for a dialog, whose first frame shows less than its template names.
    WarmUp::DecodeAhead(std::vector<std::string>());
    WarmUp::DecodeSoon(namesOf(boards));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), boards.size() - 8);

    // Unless it is asked for beside a new screen that is on its way, whose frame will start the cache over.
    WarmUp::DecodeAhead(namesOf(std::span(boards).subspan(8)));
    WarmUp::DecodeSoon(namesOf(std::span(boards).first(8)));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), boards.size());
}

TEST_F(RenderingTest, AFrameDecodesItselfWhatTheThreadsAheadHaveNotBegun) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    std::vector<std::string> names;
    for (const SpritePtr& board : std::span(boards).first(4))
        names.push_back(board->name);
    Shoot();
    // The threads ahead get no core, as on a machine that other programs keep busy.
    const ThreadsAheadHeld threads;

    WarmUp::DecodeAhead(names);
    WarmUp::DecodeSoon(std::vector{boards[4]->name});
    ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 5u);
    for (int frame = 0; frame < 5; ++frame)
        Shoot();
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 5u) << "nothing that is not decoded is filled in ahead";
    ExpectCornersRight(std::span(boards).first(5));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
}

TEST_F(RenderingTest, SpritesDecodedSoonAreFilledInByTheFramesBeforeTheOneThatShowsThem) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    const SpriteCache& cache = SpriteCache::Current();
    ExpectCornersRight(std::span(boards).first(1));
    WarmUp::DecodeSoon(std::vector{boards[1]->name, boards[2]->name});
    ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 2u);

    // Frames that show something else take them into the cache once they are decoded.
    for (int frame = 0; frame < 2000 && GpuTextures::TilesDecodedAhead() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Shoot();
    }
    ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
    ASSERT_EQ(cache.Places().size(), 3u);
    const std::uint64_t lastPlaced = cache.Places().back().serial;

    // The frame that shows them finds them in place and filled.
    ExpectCornersRight(std::span(boards).first(3));
    EXPECT_EQ(cache.Places().back().serial, lastPlaced);
    EXPECT_EQ(cache.Places().size(), 3u);
}

TEST_F(RenderingTest, SpritesDecodedIntoRoomAreFilledInAheadOrLetGoWhenTheCacheHasNoRoom) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    const SpriteCache& cache = SpriteCache::Current();
    // The decoding is awaited without drawing: the frames drawn while a thread ahead waits for a core, on a busy
    // machine, would age the room of the screens before until the cache had some to give.
    const auto settle = [&] {
        AwaitTilesHandedAhead();
        for (int frame = 0; frame < 10 && GpuTextures::TilesDecodedAhead() > 0; ++frame)
            Shoot();
    };
    ExpectCornersRight(std::span(boards).first(1));
    WarmUp::DecodeIntoRoom(std::vector<std::string>{boards[1]->name, boards[0]->name, boards[2]->name, "no/such"});
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 2u) << "what the cache holds is not decoded again";
    settle();
    ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
    ASSERT_EQ(cache.Places().size(), 3u);
    const std::uint64_t lastPlaced = cache.Places().back().serial;
    ExpectCornersRight(std::span(boards).first(3));
    EXPECT_EQ(cache.Places().back().serial, lastPlaced) << "the frame that shows them finds them in place";

    // Screens of new sprites, shown one after another, leave no room that no frame has used for a while: the sprite
    // asked for then is let go, rather than kept decoded for a later frame.
    constexpr std::size_t AtOnce = 8;
    bool isLetGo = false;
    for (std::size_t next = 3, asked = boards.size() - 1; next + AtOnce < asked && !isLetGo; next += AtOnce, --asked) {
        ExpectCornersRight(std::span(boards).subspan(next, AtOnce));
        const std::uint64_t placedBefore = cache.Places().back().serial;
        WarmUp::DecodeIntoRoom(std::vector{boards[asked]->name});
        ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 1u);
        settle();
        ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
        isLetGo = cache.Places().back().serial == placedBefore;
    }
    EXPECT_TRUE(isLetGo) << "the cache always had room";
}

TEST_F(RenderingTest, WhatIsDecodedWhileIdleIsTheLatestCallsTilesFilledInAndNothingElse) {
    // The smallest boards, which come to less than a new screen's worth.
    std::vector<SpritePtr> all = Sprites::InAtlas("boards");
    std::ranges::sort(all, {}, [](const SpritePtr& board) { return board->size.x * board->size.y; });
    std::vector<std::string> names;
    for (const SpritePtr& board : std::span(all).first(6))
        names.push_back(board->name);
    const auto sprites = [](std::initializer_list<std::string_view> shown) {
        std::string nodes;
        for (const std::string_view name : shown)
            nodes += fmt::format(R"(<Node name="n{}"><SpriteRenderer sprite="{}"/></Node>)", nodes.size(), name);
        return "<Node name=\"Dialog\">" + nodes + "</Node>";
    };
    WriteAsset("Templates/Test/Mail.xml", sprites({names[1], "kit/panel"}));
    WriteAsset("Templates/Test/Store.xml", sprites({names[2], names[3], "backdrop/home"}));
    Restart();
    Build(R"(<Node name="Camera"><Camera/></Node>)");
    std::vector<SpritePtr> boards;
    for (const std::string& name : names)
        boards.push_back(Sprites::Get(name));
    const SpriteCache& cache = SpriteCache::Current();
    ExpectCornersRight(std::span(boards).first(1));

    // The later call replaces the templates and sprites of the one before; pictures of their own are not decoded.
    // Sprites that no template names come after the templates' own.
    WarmUp::DecodeWhileIdle({"Test/Mail", "Test/Store"}, std::vector{names[1]});
    WarmUp::DecodeWhileIdle({"Test/Store", "Test/None"},
                            std::vector<std::string>{names[5], "backdrop/home", "no/such"});
    Shoot();
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 2u);
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 0u);
    for (int frame = 0; frame < 2000 && cache.Places().size() < 4; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Shoot();
    }
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 0u);
    EXPECT_EQ(cache.Places().size(), 4u)
        << "the store's two boards and the named one are filled in beside the one shown";

    // A new screen ends what is left of it.
    WarmUp::DecodeWhileIdle({"Test/Mail"});
    WarmUp::DecodeAhead(std::vector{boards[4]->name});
    for (int frame = 0; frame < 30; ++frame)
        Shoot();
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 1u) << "only the new screen's board waits";
    EXPECT_EQ(cache.Places().size(), 4u);
}

TEST_F(RenderingTest, WhileIdleWhatATemplatesActiveNodesShowComesFirstThenTheNamedSpritesThenTheRest) {
    std::vector<SpritePtr> all = Sprites::InAtlas("boards");
    std::ranges::sort(all, {}, [](const SpritePtr& board) { return board->size.x * board->size.y; });
    std::vector<std::string> names;
    for (const SpritePtr& board : std::span(all).first(4))
        names.push_back(board->name);
    all.clear();
    WriteAsset("Templates/Test/Paged.xml",
               fmt::format(R"(<Node name="Paged"><Node name="Shown"><SpriteRenderer sprite="{}"/></Node>
                                <Node name="Later" active="false"><SpriteRenderer sprite="{}"/></Node></Node>)",
                           names[1], names[2]));
    Restart();
    Build(R"(<Node name="Camera"><Camera/></Node>)");
    const SpriteCache& cache = SpriteCache::Current();
    const std::vector<SpritePtr> shown{Sprites::Get(names[0])};
    ExpectCornersRight(shown);

    // A part at a time, each once the one before has its places: one board each, in that order.
    WarmUp::DecodeWhileIdle({"Test/Paged"}, std::vector{names[3], names[1]});
    std::vector<std::size_t> counts{cache.Places().size()};
    for (int frame = 0; frame < 2000 && counts.back() < 4; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Shoot();
        if (cache.Places().size() != counts.back())
            counts.push_back(cache.Places().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4})) << "the inactive node's board comes last, alone";
}

TEST_F(RenderingTest, AScreenThatComesBackHasWhatItShowedWhenLeftDecodedAhead) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    constexpr std::size_t AtOnce = 16;
    WarmUp::DecodeRemembered("home");
    ExpectCornersRight(std::span(boards).first(4));
    WarmUp::RememberScreen("home");
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 0u) << "nothing is remembered before a screen is left";

    // Other screens put home's sprites out of the cache; its coming back decodes them again, and they are shown.
    const SpriteCache& cache = SpriteCache::Current();
    const std::vector<const AtlasTile*> home = cache.ShownLast();
    ASSERT_EQ(home.size(), 4u);
    const auto holdsHome = [&] { return std::ranges::any_of(home, [&](auto* tile) { return cache.Holds(*tile); }); };
    for (std::size_t next = 4; next + AtOnce <= boards.size() && holdsHome(); next += AtOnce)
        ExpectCornersRight(std::span(boards).subspan(next, AtOnce));
    ASSERT_FALSE(holdsHome()) << "the boards never fill the cache";
    WarmUp::DecodeRemembered("home");
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 4u);
    ExpectCornersRight(std::span(boards).first(4));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
}

TEST_F(RenderingTest, AScreenThatComesBackIsFilledInLowByTheFramesOfTheOneThatClosesAndStartsNothingOver) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    constexpr std::size_t AtOnce = 16, Home = 4;
    const SpriteCache& cache = SpriteCache::Current();
    ExpectCornersRight(std::span(boards).first(Home));
    WarmUp::RememberScreen("home");
    const std::vector<const AtlasTile*> home = cache.ShownLast();
    const auto holdsHome = [&] { return std::ranges::any_of(home, [&](auto* tile) { return cache.Holds(*tile); }); };
    std::span<const SpritePtr> level;
    for (std::size_t next = Home; next + AtOnce <= boards.size() && holdsHome(); next += AtOnce) {
        level = std::span(boards).subspan(next, AtOnce);
        ExpectCornersRight(level);
    }
    ASSERT_FALSE(holdsHome()) << "the boards never fill the cache";
    // Packed afresh, that screen leaves the lowest rows free.
    int levelBottom = 0;
    for (const SpriteCache::Place& place : cache.Places())
        levelBottom = std::max(levelBottom, place.top + place.tile->height);
    ASSERT_LT(levelBottom, SpriteCache::UsualHeight / 2);

    // While that screen is still shown, home's sprites are decoded and filled in below it.
    WarmUp::DecodeRemembered("home");
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), Home);
    for (int frame = 0; frame < 2000 && GpuTextures::TilesDecodedAhead() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ExpectCornersRight(level);
    }
    ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
    for (const AtlasTile* tile : home)
        ASSERT_TRUE(cache.Holds(*tile));
    for (const SpriteCache::Place& place : cache.Places()) {
        if (std::ranges::find(home, place.tile) != home.end())
            EXPECT_GE(place.top, levelBottom) << place.tile->file;
    }

    // Home's first frame then only draws them.
    const std::uint64_t lastPlaced = cache.Places().back().serial;
    ExpectCornersRight(std::span(boards).first(Home));
    EXPECT_FALSE(cache.HasStartedOver());
    EXPECT_EQ(cache.Places().back().serial, lastPlaced);
}

TEST_F(RenderingTest, AScreenThatComesBackTakesTheRoomThatTheClosingOneNoLongerShows) {
    // Home shows a new screen's worth, so that a frame that placed it all itself would start the cache over.
    std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    // The largest three first, then the rest as they come.
    std::ranges::partial_sort(boards, boards.begin() + 3, std::greater(),
                              [](const SpritePtr& board) { return board->size.x * board->size.y; });
    const SpriteCache& cache = SpriteCache::Current();
    const auto texelsOf = [](const std::vector<const AtlasTile*>& tiles) {
        std::int64_t texels = 0;
        for (const AtlasTile* tile : tiles)
            texels += std::int64_t(tile->width) * tile->height;
        return texels;
    };
    const std::span<const SpritePtr> home = std::span(boards).first(3);
    ExpectCornersRight(home);
    WarmUp::RememberScreen("home");
    const std::int64_t homeTexels = texelsOf(cache.ShownLast());
    ASSERT_GE(homeTexels, SpriteCache::NewScreenTexels);

    // A level that puts home out and fills the usual rows but for less room than home needs, once packed afresh from
    // the top by its frame.
    constexpr std::int64_t UsualTexels = std::int64_t(SpriteCache::Width) * SpriteCache::UsualHeight;
    std::size_t end = home.size();
    for (std::int64_t texels = 0; end < boards.size() && texels < (UsualTexels - homeTexels) * 4 / 5; ++end)
        texels += std::int64_t(boards[end]->size.x * boards[end]->size.y);
    const std::span<const SpritePtr> level = std::span(boards).subspan(home.size(), end - home.size());
    ExpectCornersRight(level);
    ASSERT_TRUE(cache.HasStartedOver());
    ASSERT_LE(cache.UsedHeight(), SpriteCache::UsualHeight) << "the level does not fit in the usual rows";
    ASSERT_LT(std::int64_t(SpriteCache::UsualHeight - cache.UsedHeight()) * SpriteCache::Width, homeTexels)
        << "the rows below the level hold home";

    // It closes in a fifth of a second, showing only a little of itself, while home's sprites are filled in.
    WarmUp::DecodeRemembered("home");
    AwaitTilesHandedAhead();
    for (int frame = 0; frame < 12; ++frame)
        ExpectCornersRight(level.first(1));
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 0u) << "home's sprites found no room";

    // Home's first frame only draws them.
    const std::uint64_t lastPlaced = cache.Places().back().serial;
    ExpectCornersRight(home);
    EXPECT_FALSE(cache.HasStartedOver());
    EXPECT_EQ(cache.Places().back().serial, lastPlaced);
}

TEST_F(RenderingTest, ANewScreenIsFilledInOnceAFrameWithoutTheOneThatClosesHasStartedTheCacheOver) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    const SpriteCache& cache = SpriteCache::Current();
    // Home shows four boards; the level that comes shares the last of them and brings a new screen's worth of others.
    constexpr std::size_t Home = 4;
    std::vector<SpritePtr> level{boards[Home - 1]};
    std::vector<std::string> names{level.front()->name};
    float texels = 0;
    for (std::size_t next = Home; next < boards.size() && texels < 1.25f * SpriteCache::NewScreenTexels; ++next) {
        level.push_back(boards[next]);
        names.push_back(boards[next]->name);
        texels += boards[next]->size.x * boards[next]->size.y;
    }
    ASSERT_GE(texels, 1.25f * SpriteCache::NewScreenTexels) << "the boards are too few";
    const auto settle = [&] {
        for (int frame = 0; frame < 2000 && GpuTextures::TilesDecodedAhead() > 0; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Shoot();
        }
    };

    // While home closes, what it shows stays where it is, and nothing is placed for the level.
    ExpectCornersRight(std::span(boards).first(Home));
    const std::uint64_t homePlaced = cache.Places().back().serial;
    WarmUp::DecodeAhead(names);
    for (int frame = 0; frame < 40; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Shoot();
        ASSERT_FALSE(cache.HasStartedOver());
    }
    EXPECT_EQ(cache.Places().back().serial, homePlaced);
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), level.size()) << "the board that both show is decoded too";

    // The first frame that shows nothing of home but what the level shares starts the cache over; the frames after
    // it fill the level in.
    ExpectCornersRight(std::span(level).first(1));
    EXPECT_GT(cache.Places().front().serial, homePlaced);
    settle();
    ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
    ASSERT_EQ(cache.Places().size(), level.size());

    // The level's first frame then only draws.
    const std::uint64_t lastPlaced = cache.Places().back().serial;
    ExpectCornersRight(level);
    EXPECT_FALSE(cache.HasStartedOver());
    EXPECT_EQ(cache.Places().back().serial, lastPlaced);
}

TEST_F(RenderingTest, ANewScreenLargerThanWhatWaitsDecodedAtOnceIsDecodedAPartAtATime) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    const SpriteCache& cache = SpriteCache::Current();
    constexpr std::size_t Home = 4;
    const auto texelsOf = [](const SpritePtr& board) { return std::int64_t(board->size.x * board->size.y); };
    std::vector<SpritePtr> level;
    std::vector<std::string> names;
    std::int64_t texels = 0;
    for (std::size_t next = Home; next < boards.size() && texels < GpuTextures::HandedOverTexelsAtMost * 3 / 2;
         ++next) {
        level.push_back(boards[next]);
        names.push_back(boards[next]->name);
        texels += texelsOf(boards[next]);
    }
    ASSERT_GE(texels, GpuTextures::HandedOverTexelsAtMost * 3 / 2) << "the boards are too few";

    // While home closes, only a part is decoded: the first asked for, up to the most that may wait. The frames go on
    // until the threads ahead, which on a busy machine may get no core for seconds, have done what they were handed.
    ExpectCornersRight(std::span(boards).first(Home));
    WarmUp::DecodeAhead(names);
    for (int frame = 0;
         frame < 40 || (frame < 4000 && GpuTextures::TilesBeingDecodedAhead() > GpuTextures::TilesQueuedAhead());
         ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Shoot();
        ASSERT_FALSE(cache.HasStartedOver());
    }
    ASSERT_EQ(GpuTextures::TilesDecodedAhead(), level.size());
    const std::size_t decoded = level.size() - GpuTextures::TilesBeingDecodedAhead();
    ASSERT_GT(decoded, 0u);
    std::int64_t decodedTexels = 0;
    for (const SpritePtr& board : std::span(level).first(decoded))
        decodedTexels += texelsOf(board);
    EXPECT_LT(decodedTexels, GpuTextures::HandedOverTexelsAtMost + texelsOf(level[decoded - 1]));

    // Once the cache has started over, the frames fill that in, and the rest follows as they take it.
    ExpectCornersRight(std::span(level).first(1));
    for (int frame = 0; frame < 2000 && GpuTextures::TilesDecodedAhead() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Shoot();
    }
    ASSERT_EQ(GpuTextures::TilesDecodedAhead(), 0u);
    const std::uint64_t lastPlaced = cache.Places().back().serial;
    ExpectCornersRight(level);
    EXPECT_EQ(cache.Places().back().serial, lastPlaced) << "the level's frame only draws";
}

TEST_F(RenderingTest, WhatIsDecodedSoonWaitsBesideWhatCameBeforeUntilShownOrLongUnclaimed) {
    const std::vector<SpritePtr> boards = Sprites::InAtlas("boards");
    Shoot();
    WarmUp::DecodeAhead(std::vector{boards[0]->name, boards[1]->name});
    WarmUp::DecodeSoon(
        std::vector<std::string>{boards[1]->name, boards[2]->name, "kit/panel", "backdrop/home", "none"});
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), 3u) << "what came before stays";
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 2u) << "pictures of their own are decoded too";

    // The frame that shows the panel takes it, drawn from its half in this small window.
    const SpritePtr panel = Sprites::Get("kit/panel");
    const Ref<SpriteRenderer> shown = Node::Create("Panel")->AddComponent<SpriteRenderer>();
    shown->SetSprite(panel);
    Shoot();
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 1u);
    EXPECT_EQ(host.Graphics().Work().waitingAhead, 1) << "the backdrop's texture is made for the frame that shows it";
    const Bitmap half = Bitmap::LoadPng(TextureFiles::Of(*panel->texture)->half);
    EXPECT_THAT(picture.At(270, 480), IsNear(half.At(half.Width() / 2, half.Height() / 2), 3));
    WarmUp::DecodeSoonSpritesOf("no/such/template");
    WarmUp::DecodeSoon(std::vector<std::string>{"kit/panel"});
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 1u) << "a picture already shown is not decoded again";
    // A field's texture is decoded as the picture it is, even of a sprite that an atlas holds; one made at run time
    // has no file to decode.
    const TexturePtr loose = Sprites::LooseTexture("kit/close");
    const std::size_t tiles = GpuTextures::TilesDecodedAhead();
    WarmUp::DecodeSoonPictures(std::vector<TexturePtr>{loose, Texture::FromBitmap(Bitmap(2, 2)), nullptr, loose});
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 2u);
    EXPECT_EQ(GpuTextures::TilesDecodedAhead(), tiles);

    // The backdrop and the button that nothing showed are let go after two seconds of frames, drawn or not, and so
    // are the textures made for them.
    Step(119);
    Shoot();
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 2u);
    EXPECT_EQ(host.Graphics().Work().waitingAhead, 2);
    Step(2);
    Shoot();
    EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 0u);
    EXPECT_EQ(host.Graphics().Work().waitingAhead, 0);
}

TEST_F(RenderingTest, APictureDecodedSoonIsCopiedIntoTheTextureThatAFrameBeforeMadeForIt) {
    const SpritePtr backdrop = Sprites::Get("backdrop/home");
    const Bitmap half = Bitmap::LoadPng(TextureFiles::Of(*backdrop->texture)->half);
    Shoot();
    // The frame right after the call seldom finds it decoded; however far it has come, the next draws it whole.
    WarmUp::DecodeSoon(std::vector<std::string>{"backdrop/home"});
    Shoot();
    EXPECT_EQ(host.Graphics().Work().madeAhead, 1);
    Node::Create("Backdrop")->AddComponent<SpriteRenderer>()->SetSprite(backdrop);
    Shoot();
    for (const int y : {0, 480, 959})
        EXPECT_THAT(picture.At(270, y), IsNear(half.At(half.Width() / 2, y + (half.Height() - 960) / 2), 3));
    const DrawingWork& work = host.Graphics().Work();
    ASSERT_EQ(work.pictures.size(), 1u);
    EXPECT_TRUE(work.pictures[0].wasMadeAhead);
    EXPECT_EQ(work.pictures[0].name, TextureFiles::Of(*backdrop->texture)->half.stem().string());
    EXPECT_EQ(work.waitingAhead, 0);
}

TEST_F(RenderingTest, ABackdropIsDrawnFromItsHalfOnlyInASmallWindow) {
    const SpritePtr backdrop = Sprites::Get("backdrop/home");
    Node::Create("Backdrop")->AddComponent<SpriteRenderer>()->SetSprite(backdrop);
    const Bitmap half = Bitmap::LoadPng(TextureFiles::Of(*backdrop->texture)->half);
    for (const Bitmap* source : {&half, &backdrop->Pixels()}) {
        const int width = source == &half ? 540 : 1080;
        const int height = width * 16 / 9;
        Gpu& gpu = host.Graphics();
        gpu.BeginPicture(width, height);
        Rendering::DrawScreen(gpu);
        picture = gpu.ReadBack();
        for (int y = 0; y < height; ++y)
            ASSERT_THAT(picture.At(width / 2, y),
                        IsNear(source->At(source->Width() / 2, y + (source->Height() - height) / 2), 3));
    }
}

TEST_F(RenderingTest, PicturesDecodedBeforeTheFirstFrameAreTakenByItAtTheSizeOfItsWindow) {
    const auto drawAndCompare = [this](int width, float toldScale) {
        Restart();
        Build(R"(<Node name="Camera"><Camera/></Node>)");
        const SpritePtr backdrop = Sprites::Get("backdrop/home");
        const Bitmap source = width < 1080 ? Bitmap::LoadPng(TextureFiles::Of(*backdrop->texture)->half)
                                           : Bitmap::LoadPng(TextureFiles::Of(*backdrop->texture)->whole);
        Node::Create("Backdrop")->AddComponent<SpriteRenderer>()->SetSprite(backdrop);
        WarmUp::DecodeFirst(std::vector<std::string>{"backdrop/home"});
        EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 0u) << "no window has told its size";
        WarmUp::ExpectScale(toldScale);
        WarmUp::DecodeFirst(
            std::vector<std::string>{"backdrop/home", Sprites::InAtlas("boards").front()->name, "none"});
        EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 1u) << "atlas sprites and unknown names are passed over";

        const int height = width * 16 / 9;
        Gpu& gpu = host.Graphics();
        gpu.BeginPicture(width, height);
        Rendering::DrawScreen(gpu);
        picture = gpu.ReadBack();
        EXPECT_EQ(GpuTextures::PicturesDecodedFirst(), 0u);
        for (int y = 0; y < height; ++y)
            ASSERT_THAT(picture.At(width / 2, y),
                        IsNear(source.At(source.Width() / 2, y + (source.Height() - height) / 2), 3))
                << width << " pixels wide, told " << toldScale;
    };
    drawAndCompare(540, 0.5f);
    drawAndCompare(1080, 1);
    // A size told wrongly costs a second decoding, not the picture.
    drawAndCompare(540, 1);
}

TEST_F(RenderingTest, TextIsOutlinedAndStaysSharpWhenEnlarged) {
    Paint([](DrawList& list) {
        TextLayout letter = TextLayout::Build("I", {.fontSize = 40, .color = Red}, {});
        AddTextOutline(letter.mesh, Green, 4);
        list.Submit(letter.mesh, Affine2::From({}, 0, Vec2(0.1f)), {GlyphTexture().get()});
    });
    Shoot();
    std::map<std::string, int> counts;
    for (int x = 270; x < 540; ++x) {
        const Rgba pixel = picture.At(x, 480);
        ++counts[pixel == Red ? "ink" : pixel == Green ? "outline" : pixel == Black ? "paper" : "blend"];
    }
    EXPECT_NEAR(counts["ink"], 12, 3);
    EXPECT_NEAR(counts["outline"], 19, 2);
    EXPECT_LE(counts["blend"], 3);

    // So many more glyphs that their texture has to grow.
    GlyphAtlas& atlas = GlyphAtlas::Current();
    for (char32_t character = U'\u4e00'; character < U'\u4f00'; ++character)
        atlas.ImageOf(atlas.Shape({&character, 1}).front());
    EXPECT_TRUE(std::ranges::equal(host.Capture().Pixels(), picture.Pixels()));
}

TEST_F(RenderingTest, ABusyLevelTakesFewDrawCalls) {
    const auto add = [](const std::string& sprite, Vec2 position, int order, float scale = 1) {
        const Ref<Node> node = Node::Create(sprite);
        node->SetPosition(position);
        node->SetLocalScale(scale);
        const auto renderer = node->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprites::Get(sprite));
        renderer->SetSortingOrder(order);
        return renderer;
    };
    const auto wool = [](const char* family, int i) { return family + std::to_string(1 + i % 20); };

    add("backdrop/level_normal", {}, -10);
    for (int i = 0; i < 2700; ++i)
        add(wool("atlas_screw_rope_cell/", i / 7), Vec2(i % 60 - 29.5f, i / 60) * 0.12f + Vec2(0, 3.6f), 0, 0.375f);
    for (int layer = 0; layer < 4; ++layer) {
        const int order = 10 + 10 * layer;
        for (int board = 0; board < 10; ++board) {
            const Vec2 center(board % 3 * 3.2f - 3.6f + layer * 0.3f, board / 3 * -1.9f - 2 + layer * 0.35f);
            const auto face = add("kit/card", center, order);
            face->SetSize({3, 1.2f});
            face->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
            for (int hole = 0; hole < 3; ++hole) {
                Node& screw =
                    add(wool("atlas_screw_items/", board + hole), center + Vec2(hole - 1, 0), order + 2)->GetNode();
                const auto mask = screw.AddComponent<SpriteMask>();
                mask->SetSprite(Sprites::Get("atlas_screw_items/1"));
                mask->SetRange(order - 1, order);
            }
        }
    }
    for (int i = 0; i < 330; ++i)
        add(wool("wool/rope_", i / 110), {i / 110 * 4 - 4.8f + std::sin(i * 0.1f) * 0.3f, i % 110 * 0.11f - 6}, 100);
    Paint([](DrawList& list) {
        const auto write = [&](const char* text, float size, float y, bool outlined) {
            const TextStyle style{.fontSize = size, .color = outlined ? White : Rgba(74, 44, 70)};
            TextLayout layout = TextLayout::Build(text, style, Rect::FromCenter({0, y}, {1000, 100}));
            if (outlined) {
                AddTextOutline(layout.mesh, {74, 44, 70}, size / 12);
                AddTextOutline(layout.mesh, {74, 44, 70, 90}, 0, {0, -size / 14}, 4);
            }
            list.Submit(layout.mesh, Affine2::From({}, 0, Vec2(0.01f)), {GlyphTexture().get(), nullptr, {}, 200});
        };
        write("Level 12 第十二關", 110, 260, true);
        write("Free the <color=#c03060>screws</color>, wind the <i>wool</i>. 解開螺絲，繡出圖畫。", 40, 140, false);
        write("Quill Hollow's smallest print: 0123456789 隱私權政策與使用條款", 28, 80, false);
        write("Play 開始遊戲 x3", 44, 20, true);
    });
    const Bitmap first = Screenshot("busy-level");
    Shoot();
    EXPECT_LE(host.Stats().drawCalls, 20u);
    EXPECT_GT(host.Stats().triangles, 2u * (2700 + 330 + 240));
    EXPECT_TRUE(std::ranges::equal(first.Pixels(), picture.Pixels())) << "a new context draws the same";
}

TEST_F(RenderingTest, APictureIsHeldForItsFramesOrUntilShown) {
    Rendering::HoldPicture(2);
    EXPECT_TRUE(Rendering::IsPictureHeld());
    EXPECT_TRUE(Rendering::TakeHeldFrame());
    EXPECT_TRUE(Rendering::TakeHeldFrame());
    EXPECT_FALSE(Rendering::TakeHeldFrame());
    EXPECT_FALSE(Rendering::IsPictureHeld());
    Rendering::HoldPicture(5);
    EXPECT_TRUE(Rendering::TakeHeldFrame());
    Rendering::ShowPicture();
    EXPECT_FALSE(Rendering::TakeHeldFrame());
}

} // namespace
} // namespace Testing
