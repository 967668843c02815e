#include "Platform/Host/OffscreenHost.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/LiveTextures.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Resource/Assets.h"
#include "Platform/Video/FilmDecoder.h"
#include "Platform/Video/VideoPlayer.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

// tests/assets/Video/bands.ogv: 64 x 32 pixels at 12 frames a second, two frames each of red (230 40 40), green
// (40 200 60) and blue (40 60 230). Made with theora_png2theora -v 8 -f 12 -F 1 from six plain PNG frames whose
// channels were first brought into video's range (16 + 219/255 c), as the film step does.
constexpr Rgba Red{230, 40, 40}, Green{40, 200, 60}, Blue{40, 60, 230};

bool IsNear(Rgba drawn, Rgba wanted, int tolerance = 12) {
    return std::abs(drawn.r - wanted.r) <= tolerance && std::abs(drawn.g - wanted.g) <= tolerance &&
           std::abs(drawn.b - wanted.b) <= tolerance && drawn.a == wanted.a;
}

std::shared_ptr<const std::string> BandsBytes() {
    return std::make_shared<const std::string>(*Assets::Read("Video/bands", ".ogv"));
}

class FilmTest : public EngineTest {};

TEST_F(FilmTest, DecodesEachFrameInItsColoursAndEndsAfterTheLast) {
    const FilmInfo info = FilmDecoder::Measure(BandsBytes(), "bands");
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 32);
    EXPECT_DOUBLE_EQ(info.framesPerSecond, 12);
    EXPECT_EQ(info.frameCount, 6);

    FilmDecoder decoder(BandsBytes(), "bands");
    Bitmap frame;
    for (const Rgba wanted : {Red, Red, Green, Green, Blue, Blue}) {
        ASSERT_TRUE(decoder.Next(&frame));
        ASSERT_EQ(frame.Width(), 64);
        ASSERT_EQ(frame.Height(), 32);
        EXPECT_TRUE(IsNear(frame.At(0, 0), wanted) && IsNear(frame.At(63, 31), wanted))
            << "frame " << decoder.Position() - 1 << ": " << int(frame.At(0, 0).r) << " " << int(frame.At(0, 0).g)
            << " " << int(frame.At(0, 0).b);
    }
    EXPECT_FALSE(decoder.Next(&frame));
    EXPECT_EQ(decoder.Position(), 6);
}

TEST_F(FilmTest, BytesThatHoldNoFilmAreRefusedByName) {
    const std::string film = *BandsBytes();
    for (const std::string& bytes : {std::string(), std::string("not a film at all"), film.substr(0, 60),
                                     *Assets::Read("Audio/audio_plot_door", ".ogg")}) {
        try {
            FilmDecoder(std::make_shared<const std::string>(bytes), "Video/broken");
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("Video/broken"));
        }
    }
}

TEST_F(FilmTest, APlayerPreparesInTheNextUpdateAndPlaysByGameTime) {
    const Ref<VideoPlayer> player = Node::Create("Player")->AddComponent<VideoPlayer>();
    const auto target = RenderTargets::GetTemporary(64, 32, 0, "Film");
    player->SetTargetTexture(target);
    player->SetClip(VideoClip::Load("Video/bands"));
    ASSERT_TRUE(player->Clip());
    EXPECT_EQ(player->Clip()->Name(), "bands");
    EXPECT_DOUBLE_EQ(player->Clip()->Length(), 0.5);

    int prepared = 0;
    player->prepareCompleted.Connect(Owner::Run(), [&](VideoPlayer&) { ++prepared; });
    player->Prepare();
    EXPECT_FALSE(player->IsPrepared());
    Step();
    EXPECT_EQ(prepared, 1);
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->Frame(), 0);
    ASSERT_EQ(target->Source(), player->Picture());
    EXPECT_TRUE(IsNear(target->Pixels().At(10, 10), Red));

    // At 12 frames a second and 60 steps, the third frame shows from a sixth of a second on.
    player->Play();
    StepSeconds(0.19f);
    EXPECT_EQ(player->Frame(), 2);
    EXPECT_TRUE(IsNear(target->Pixels().At(10, 10), Green));
    StepSeconds(0.5f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), 5);
    EXPECT_TRUE(IsNear(target->Pixels().At(10, 10), Blue));
    EXPECT_EQ(prepared, 1);

    // Stopping frees the frame and clears the target.
    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->Picture());
    EXPECT_FALSE(target->Source());
    EXPECT_EQ(target->Pixels().At(10, 10), Rgba(0, 0, 0, 0));
}

TEST_F(FilmTest, APlayerThatFallsBehindSkipsToThePresentFrame) {
    const Ref<VideoPlayer> player = Node::Create("Player")->AddComponent<VideoPlayer>();
    player->SetClip(VideoClip::Load("Video/bands"));
    player->Play();
    Step();
    ASSERT_EQ(player->Frame(), 0);
    engine->Step(0.1f); // a long frame: 0.1 s is frame 1
    engine->Step(0.1f); // and 0.2 s frame 2
    engine->Step(0.1f); // 0.3 s is frame 3; nothing in between was shown
    EXPECT_EQ(player->Frame(), 3);
    EXPECT_TRUE(IsNear(player->Picture()->Frame().At(0, 0), Green));

    // Disabling stops it and frees what it decoded.
    player->SetEnabled(false);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->Picture());
}

TEST_F(FilmTest, AClipIsNamedByTheAssetsAndAFieldNamesOnlyFilmsThatExist) {
    EXPECT_FALSE(VideoClip::Load("Video/no_such_film"));
    EXPECT_FALSE(VideoClip::Load("../Video/bands"));
    const Ref<Node> node = Build(R"(<Node name="Film"><VideoPlayer clip="Video/bands"/></Node>)");
    EXPECT_EQ(node->GetComponent<VideoPlayer>()->Clip()->Info().frameCount, 6);
    EXPECT_THROW(Build(R"(<Node name="Film"><VideoPlayer clip="Video/no_such_film"/></Node>)"), Error);
}

TEST_F(FilmTest, AReturnedTargetWaitsAFewFramesForABorrowerOfItsSizeAndThenGoes) {
    std::shared_ptr<RenderTarget> first = RenderTargets::GetTemporary(720, 1280, 0, "OpenPlotRT");
    const auto stream = std::make_shared<StreamTexture>(4, 4);
    first->Show(stream);
    const RenderTarget* address = first.get();
    RenderTargets::ReleaseTemporary(first);
    RenderTargets::ReleaseTemporary(nullptr);
    EXPECT_FALSE(first->Source());
    EXPECT_EQ(RenderTargets::WaitingCount(), 1u);

    // Another size or depth is not lent it.
    EXPECT_NE(RenderTargets::GetTemporary(720, 1280, 24, "Deep").get(), address);
    EXPECT_NE(RenderTargets::GetTemporary(360, 640, 0, "Small").get(), address);
    first.reset();
    std::shared_ptr<RenderTarget> again = RenderTargets::GetTemporary(720, 1280, 0, "Again");
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(again->Name(), "Again");
    EXPECT_EQ(RenderTargets::WaitingCount(), 0u);

    const std::weak_ptr<RenderTarget> kept = again;
    RenderTargets::ReleaseTemporary(again);
    again.reset();
    Step(RenderTargets::KeptFrames - 1);
    EXPECT_FALSE(kept.expired());
    Step();
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(RenderTargets::WaitingCount(), 0u);
}

TEST_F(FilmTest, AStreamTakesOnlyFramesOfItsOwnSize) {
    StreamTexture stream(8, 4);
    EXPECT_EQ(stream.Content(), Texture::Kind::Stream);
    const std::uint64_t serial = stream.Serial();
    const Bitmap before = stream.Replace(Bitmap(8, 4, Green));
    EXPECT_EQ(before.At(0, 0), Rgba(0, 0, 0, 0)); // handed back, to be filled again
    EXPECT_EQ(stream.Serial(), serial + 1);
    EXPECT_THROW(stream.Replace(Bitmap(4, 8, Red)), Error);
    EXPECT_EQ(stream.Frame().At(7, 3), Green);
    EXPECT_EQ(stream.Serial(), serial + 1);
}

/// On the graphics card: a sprite over a render target shows the stream that the target shows, as it changes.
class LiveTextureDrawingTest : public EngineTest {
protected:
    LiveTextureDrawingTest() { host.Attach(); }
    ~LiveTextureDrawingTest() override { engine.reset(); }

    OffscreenHost host{100, 100};
};

TEST_F(LiveTextureDrawingTest, ATargetIsSampledAsItsStreamStandsAtEachDrawing) {
    Build(R"(<Node name="Main Camera"><Camera background="#000000"/></Node>)");
    const auto stream = std::make_shared<StreamTexture>(64, 32);
    const auto target = RenderTargets::GetTemporary(128, 64, 0, "Live");
    const Ref<SpriteRenderer> shown = Node::Create("Shown")->AddComponent<SpriteRenderer>();
    shown->SetSprite(Sprite::FromTexture(target));
    shown->SetSize({19.2f, 19.2f}); // the whole view

    // Without a source it is clear, and the background shows through.
    EXPECT_TRUE(IsNear(host.Capture().At(50, 50), Rgba(0, 0, 0)));
    target->Show(stream);
    stream->Replace(Bitmap(64, 32, Red));
    EXPECT_TRUE(IsNear(host.Capture().At(50, 50), Red, 2));
    stream->Replace(Bitmap(64, 32, Blue));
    EXPECT_TRUE(IsNear(host.Capture().At(50, 50), Blue, 2));

    // Top and bottom keep their places.
    Bitmap halves(64, 32, Green);
    for (int x = 0; x < 64; ++x)
        for (int y = 16; y < 32; ++y)
            halves.At(x, y) = Red;
    stream->Replace(std::move(halves));
    const Bitmap picture = host.Capture();
    EXPECT_TRUE(IsNear(picture.At(50, 10), Green, 2));
    EXPECT_TRUE(IsNear(picture.At(50, 90), Red, 2));

    target->Show(nullptr);
    EXPECT_TRUE(IsNear(host.Capture().At(50, 50), Rgba(0, 0, 0)));

    // A stream of the target's own size is copied into it without a drawing; top and bottom keep their places there
    // too.
    const auto fitting = std::make_shared<StreamTexture>(128, 64);
    Bitmap upper(128, 64, Blue);
    for (int x = 0; x < 128; ++x)
        for (int y = 32; y < 64; ++y)
            upper.At(x, y) = Green;
    fitting->Replace(std::move(upper));
    target->Show(fitting);
    const Bitmap copied = host.Capture();
    EXPECT_TRUE(IsNear(copied.At(50, 10), Blue, 2));
    EXPECT_TRUE(IsNear(copied.At(50, 90), Green, 2));
}

} // namespace
} // namespace Testing
