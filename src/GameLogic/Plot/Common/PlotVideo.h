#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Video/VideoPlayer.h"

#include <functional>
#include <map>
#include <string>

namespace Platform {
class RawImage;
}

namespace GameLogic {

/// The scene's one film player, with the clips it has loaded by name from "Video/".
class VideoPlayerManager : public Component {
public:
    /// The manager made last; empty once it is destroyed.
    static Ref<VideoPlayerManager> Instance();

    Ref<VideoPlayer> Player() const { return videoPlayer; }

    /// Sets the clip of that name on the player, from the cache or else from the assets, and starts preparing it;
    /// `onPrepare` is told the clip's name when it is ready. False, with the player left without a clip and nothing
    /// prepared, when there is no such clip.
    bool LoadVideo(const std::string& videoName, std::function<void(const std::string&)> onPrepare);
    /// Drops the cached clip of that name; the player lets go of it too.
    void UnLoadVideo(const std::string& videoName);

    bool HoldsVideo(const std::string& videoName) const { return _videoClips.contains(videoName); }

    /// Fields: videoPlayer.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    void OnPrepareCompleted(VideoPlayer& player);

    Ref<VideoPlayer> videoPlayer;
    std::function<void(const std::string&)> _onPrepare;
    std::map<std::string, VideoClipPtr, std::less<>> _videoClips;
};

/// Shows the manager's film on a raw image through a borrowed render target, from being enabled to being disabled,
/// and plays the film when the player's clip is the one it names.
class VideoPlayerCtrl : public Component {
public:
    const std::string& VideoName() const { return videoName; }
    const std::shared_ptr<RenderTarget>& RenderTexture() const { return _renderTexture; }

    /// Fields: videoName, rawImage.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string videoName;
    Ref<RawImage> rawImage;
    bool _isPlayed = false;
    std::shared_ptr<RenderTarget> _renderTexture;
};

} // namespace GameLogic
