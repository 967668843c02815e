#pragma once

#include "Platform/Core/Signal.h"
#include "Platform/Render/LiveTextures.h"
#include "Platform/Scene/Component.h"
#include "Platform/Video/FilmDecoder.h"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// A film of the assets, `Video/<name>.ogv`: its bytes and its measures. Decoding it is a player's work, so a clip
/// costs only the size of its file.
class VideoClip {
public:
    /// Only ever made through Load.
    VideoClip(std::string name, std::shared_ptr<const std::string> bytes, FilmInfo info);

    /// Reads the film named so below the assets ("Video/ch3_end_film"). None when there is no such film; throws,
    /// naming the file, when it is no Theora film.
    static std::shared_ptr<const VideoClip> Load(std::string_view path);

    /// The file's name without its folders and extension.
    const std::string& Name() const { return _name; }
    const FilmInfo& Info() const { return _info; }
    /// In seconds.
    double Length() const { return _info.frameCount / _info.framesPerSecond; }
    const std::shared_ptr<const std::string>& Bytes() const { return _bytes; }

private:
    std::string _name;
    std::shared_ptr<const std::string> _bytes;
    FilmInfo _info;
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

/// "Video/<name>", or the empty text for none.
template <>
struct FieldCodec<VideoClipPtr> {
    static void Read(VideoClipPtr& value, std::string_view text, const FieldContext&);
};

/// Plays a clip into a render target, by game time, one frame after another: a frame that falls behind is decoded but
/// not shown. Its pictures take memory only from preparing to stopping: the decoder, and the frame as a stream texture
/// that the target shows. It stops at the end of the clip with the last frame on the target, and when disabled.
class VideoPlayer : public Component {
public:
    const VideoClipPtr& Clip() const { return _clip; }
    /// Stops what played; none leaves the player without a clip.
    void SetClip(VideoClipPtr clip);

    const std::shared_ptr<RenderTarget>& TargetTexture() const { return _target; }
    /// Where the frames go from now on. The old target, if any, is cleared.
    void SetTargetTexture(std::shared_ptr<RenderTarget> target);

    /// Readies the clip's first frame in the next update and then tells `prepareCompleted`. Nothing without a clip.
    void Prepare();
    bool IsPrepared() const { return _decoder != nullptr; }
    /// Prepares it, when that is not done, and plays from where it stands. Nothing without a clip.
    void Play();
    void Pause();
    /// Back to the start, with the decoder and the frame freed and the target cleared.
    void Stop();
    bool IsPlaying() const { return _isPlaying; }

    /// Seconds into the clip.
    double Time() const { return _time; }
    /// The frame shown, from 0; none before the first.
    std::optional<int> Frame() const { return _shown; }
    /// The texture that holds the frame shown; none unless prepared.
    const std::shared_ptr<StreamTexture>& Picture() const { return _picture; }

    /// Told with the player once a clip is prepared.
    Signal<VideoPlayer&> prepareCompleted;

    /// Fields: clip.
    void Describe(Fields& fields) override;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    void Update() override;
    void Open();
    /// Decodes up to the frame of the present time, and shows that one.
    void CatchUp();
    /// Starts decoding the next frame into the spare one on another thread, so that showing it costs the frame that
    /// shows it nothing but the upload.
    void DecodeAhead();
    void AwaitAhead();

    VideoClipPtr _clip;
    std::shared_ptr<RenderTarget> _target;
    std::unique_ptr<FilmDecoder> _decoder;
    std::shared_ptr<StreamTexture> _picture;
    /// The frame shown before the present one, to be filled again.
    Bitmap _spare;
    /// Whether the next frame has been decoded into the spare one; last, so that it is awaited before the rest goes.
    std::future<bool> _next;
    bool _isPreparing = false;
    bool _isPlaying = false;
    double _time = 0;
    std::optional<int> _shown;
};

} // namespace Platform
