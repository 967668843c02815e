/*
 * Plays named clips through one shared video player and shows them on a raw image. The manager's
 * LoadVideo puts a clip on the player and starts preparing it, and the player's completion signal
 * is passed on to the callback stored by that call. A control borrows a render target while it is
 * enabled and points the player at it. It tries to play only at that moment, so the clip must
 * already be on the player by then. Destroying the control drops its clip from the manager's
 * cache.
 */
#include "GameLogic/Plot/Common/PlotVideo.h"

#include "GameLogic/Utility/RenderTextureHelp.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {

REGISTER_COMPONENT(VideoPlayerManager);
REGISTER_COMPONENT(VideoPlayerCtrl);

namespace {

constexpr std::string_view VideoFolder = "Video/";

PerRun<Ref<VideoPlayerManager>> instance;

} // namespace

Ref<VideoPlayerManager> VideoPlayerManager::Instance() {
    return *instance;
}

void VideoPlayerManager::Describe(Fields& fields) {
    fields("videoPlayer", videoPlayer);
}

void VideoPlayerManager::OnAwake() {
    *instance = this;
    if (videoPlayer)
        videoPlayer->prepareCompleted.Connect(this, &VideoPlayerManager::OnPrepareCompleted);
}

void VideoPlayerManager::OnDestroy() {
    // A control destroyed after its manager must find none, rather than one that has gone.
    if (*instance == Ref<VideoPlayerManager>(this))
        *instance = {};
}

void VideoPlayerManager::OnPrepareCompleted(VideoPlayer& player) {
    // UnLoadVideo can take the clip off the player while it is being prepared, so there may be no
    // name left to report.
    if (_onPrepare && player.Clip())
        _onPrepare(player.Clip()->Name());
}

bool VideoPlayerManager::LoadVideo(const std::string& videoName, std::function<void(const std::string&)> onPrepare) {
    // There is one callback slot: a new load replaces the callback of the load before, even when
    // the new clip is not found.
    _onPrepare = std::move(onPrepare);
    // With the old clip left on, the check below would take it for the one asked for and report
    // success.
    videoPlayer->SetClip(nullptr);
    if (const auto cached = _videoClips.find(videoName); cached != _videoClips.end()) {
        videoPlayer->SetClip(cached->second);
    } else if (VideoClipPtr clip = VideoClip::Load(std::string(VideoFolder) + videoName)) {
        // The cache takes its copy before the next line moves the pointer away. A failed load is
        // not cached, so the next call tries the assets again.
        _videoClips[videoName] = clip;
        videoPlayer->SetClip(std::move(clip));
    }
    if (!videoPlayer->Clip())
        return false;
    videoPlayer->Prepare();
    return true;
}

void VideoPlayerManager::UnLoadVideo(const std::string& videoName) {
    const auto cached = _videoClips.find(videoName);
    if (cached == _videoClips.end())
        return;
    // This comparison reads the cache entry, so it has to come before the erase.
    if (videoPlayer && videoPlayer->Clip() == cached->second)
        videoPlayer->SetClip(nullptr);
    _videoClips.erase(cached);
}

void VideoPlayerCtrl::Describe(Fields& fields) {
    fields("videoName", videoName)("rawImage", rawImage);
}

void VideoPlayerCtrl::OnEnable() {
    // A second enable without a disable between keeps the target already borrowed instead of
    // borrowing another.
    if (_isPlayed)
        return;
    _isPlayed = true;
    _renderTexture = RenderTextureHelp::GetOpenPlotRT();
    if (rawImage)
        rawImage->SetTexture(_renderTexture);
    const Ref<VideoPlayerManager> manager = VideoPlayerManager::Instance();
    if (!manager || !manager->Player())
        return;
    const Ref<VideoPlayer> player = manager->Player();
    player->SetTargetTexture(_renderTexture);
    if (player->Clip() && player->Clip()->Name() == videoName)
        player->Play();
}

void VideoPlayerCtrl::OnDisable() {
    _isPlayed = false;
    // The player must not go on drawing into a target that may be lent to someone else.
    if (const Ref<VideoPlayerManager> manager = VideoPlayerManager::Instance()) {
        // Another control may have pointed the player at its own target since; that one is left in
        // place.
        if (const Ref<VideoPlayer> player = manager->Player(); player && player->TargetTexture() == _renderTexture)
            player->SetTargetTexture(nullptr);
    }
    RenderTextureHelp::ReleaseRT(_renderTexture);
    _renderTexture.reset();
}

void VideoPlayerCtrl::OnDestroy() {
    // Without this guard, a control outliving its manager, or living in a scene without one, would fail here.
    if (const Ref<VideoPlayerManager> manager = VideoPlayerManager::Instance())
        manager->UnLoadVideo(videoName);
}

} // namespace GameLogic
