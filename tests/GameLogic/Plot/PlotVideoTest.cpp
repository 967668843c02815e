/*
 * Drives the video player manager and its controls through whole frames and checks who owns the
 * clip and the render target. A test builds a manager, asks it to load a film by name, then builds
 * controls that name a film and looks at the one player behind the manager. Loading sets the clip,
 * while a control supplies the target and starts playback only if its name matches that clip. The
 * manager is found through a static instance, so the order in which manager and controls are built
 * and destroyed matters.
 */
#include "GameLogic/Plot/Common/PlotVideo.h"
#include "GameLogic/Utility/RenderTextureHelp.h"
#include "Platform/Ui/Image.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace GameLogic;

// The films are those of tests/assets/Video: "bands" is half a second of plain colours.
class PlotVideoTest : public EngineTest {
protected:
    Ref<VideoPlayerManager> BuildManager() {
        // The manager refers to the player on its own node, so both must stand on the same one.
        const Ref<Node> scene = Build(R"(
            <Node name="Scene"><VideoPlayer/><VideoPlayerManager videoPlayer="@."/></Node>)");
        return scene->GetComponent<VideoPlayerManager>();
    }

    static Ref<VideoPlayerCtrl> BuildCtrl(std::string_view videoName, Ref<Node> parent = {}) {
        return Build(
                   fmt::format(R"(<Node name="Film"><RawImage/><VideoPlayerCtrl videoName="{}" rawImage="@."/></Node>)",
                               videoName),
                   parent)
            ->GetComponent<VideoPlayerCtrl>();
    }
};

TEST_F(PlotVideoTest, LoadingAVideoCachesItsClipAndTellsWhenItIsPrepared) {
    const Ref<VideoPlayerManager> manager = BuildManager();
    EXPECT_EQ(VideoPlayerManager::Instance(), manager);
    std::vector<std::string> prepared;
    // The callback writes to the local list by reference, so the list has to outlive every frame
    // stepped here.
    const auto note = [&](const std::string& name) { prepared.push_back(name); };

    ASSERT_TRUE(manager->LoadVideo("bands", note));
    const VideoClipPtr first = manager->Player()->Clip();
    Step();
    EXPECT_THAT(prepared, testing::ElementsAre("bands"));
    EXPECT_TRUE(manager->Player()->IsPrepared());

    // The same name again takes the cached clip.
    ASSERT_TRUE(manager->LoadVideo("bands", note));
    EXPECT_EQ(manager->Player()->Clip(), first);
    Step();
    EXPECT_THAT(prepared, testing::ElementsAre("bands", "bands"));

    // No such film: no clip, no preparing, no call.
    EXPECT_FALSE(manager->LoadVideo("no_such_film", note));
    EXPECT_FALSE(manager->Player()->Clip());
    Step(3);
    EXPECT_FALSE(manager->Player()->IsPrepared());
    EXPECT_EQ(prepared.size(), 2u);

    // Unloading a name that is not held must leave the cached film alone. The film is then loaded
    // once more because the failed load emptied the player's clip, and only a set clip can show
    // that unloading clears it.
    manager->UnLoadVideo("no_such_film");
    EXPECT_TRUE(manager->HoldsVideo("bands"));
    ASSERT_TRUE(manager->LoadVideo("bands", {}));
    manager->UnLoadVideo("bands");
    EXPECT_FALSE(manager->HoldsVideo("bands"));
    EXPECT_FALSE(manager->Player()->Clip());
}

TEST_F(PlotVideoTest, AControlShowsThePlotTargetAndPlaysOnlyTheClipItNames) {
    const Ref<VideoPlayerManager> manager = BuildManager();
    ASSERT_TRUE(manager->LoadVideo("bands", {}));
    const Ref<VideoPlayerCtrl> other = BuildCtrl("another_film");
    const std::shared_ptr<RenderTarget> target = other->RenderTexture();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Name(), "OpenPlotRT");
    EXPECT_EQ(target->Width(), 720);
    EXPECT_EQ(target->Height(), 1280);
    EXPECT_FALSE(target->HasDepthStencil());
    EXPECT_EQ(other->GetComponent<RawImage>()->Texture(), target);
    EXPECT_EQ(manager->Player()->TargetTexture(), target);
    // Five frames give playback time to start by mistake: the target is attached, but the loaded
    // clip is not the one this control names.
    Step(5);
    EXPECT_FALSE(manager->Player()->IsPlaying());

    // Disabled, it gives its target back and the player lets go of it.
    other->GetNode().SetActive(false);
    EXPECT_FALSE(other->RenderTexture());
    EXPECT_FALSE(manager->Player()->TargetTexture());

    const Ref<VideoPlayerCtrl> same = BuildCtrl("bands");
    EXPECT_TRUE(manager->Player()->IsPlaying());
    StepSeconds(0.2f);
    // At 0.2 s the player is still inside the half second of film, so a picture is there to
    // compare with the target's source.
    EXPECT_EQ(manager->Player()->Frame(), 2);
    EXPECT_EQ(same->RenderTexture()->Source(), manager->Player()->Picture());

    // Enabled again, it starts over with a target of its own.
    same->GetNode().SetActive(false);
    same->GetNode().SetActive(true);
    EXPECT_TRUE(same->RenderTexture());
    EXPECT_EQ(manager->Player()->TargetTexture(), same->RenderTexture());
}

TEST_F(PlotVideoTest, WithoutAManagerAControlShowsItsTargetAndPlaysNothing) {
    const Ref<VideoPlayerCtrl> ctrl = BuildCtrl("bands");
    EXPECT_TRUE(ctrl->RenderTexture());
    EXPECT_EQ(ctrl->GetComponent<RawImage>()->Texture(), ctrl->RenderTexture());
    // The control goes without any manager to unload its clip from, and the frames after it let
    // its teardown run.
    ctrl->GetNode().Destroy();
    Step(2); // a fault here would fail the test
}

TEST_F(PlotVideoTest, AControlDestroyedAfterItsManagerFindsNone) {
    const Ref<VideoPlayerManager> manager = BuildManager();
    const Ref<VideoPlayerCtrl> ctrl = BuildCtrl("bands");
    ASSERT_TRUE(manager->LoadVideo("bands", {}));
    // The manager is removed at once, so the instance is already empty when the control is
    // destroyed.
    manager->GetNode().DestroyImmediate();
    EXPECT_FALSE(VideoPlayerManager::Instance());
    ctrl->GetNode().Destroy();
    Step(2);

    // One destroyed first unloads its clip from the manager that lives.
    const Ref<VideoPlayerManager> next = BuildManager();
    ASSERT_TRUE(next->LoadVideo("bands", {}));
    BuildCtrl("bands")->GetNode().Destroy();
    Step();
    EXPECT_FALSE(next->HoldsVideo("bands"));
}

TEST_F(PlotVideoTest, ReleasingNoTargetIsIgnored) {
    RenderTextureHelp::ReleaseRT(nullptr);
    const auto target = RenderTextureHelp::GetOpenPlotRT();
    RenderTextureHelp::ReleaseRT(target);
    // One waiting target is the one just released; the null before it added nothing to the count.
    EXPECT_EQ(RenderTargets::WaitingCount(), 1u);
}

} // namespace
} // namespace Testing
