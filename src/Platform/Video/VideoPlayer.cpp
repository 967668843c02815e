/*
 * Plays a film clip into a texture that a render target can show. Play and Prepare only set flags;
 * the next Update opens the decoder, shows the first frame and reports it, and later ones advance
 * the time and let CatchUp show the frame due. After each new picture the following frame is
 * decoded on another thread into the spare bitmap. That thread and the player share the decoder
 * and the spare, so both must be left alone until its result is collected.
 */
#include "Platform/Video/VideoPlayer.h"

#include "Platform/Core/Time.h"
#include "Platform/Resource/Assets.h"

#include <algorithm>
#include <cmath>

namespace Platform {

REGISTER_COMPONENT(VideoPlayer);

namespace {

constexpr std::string_view Extension = ".ogv";

} // namespace

VideoClip::VideoClip(std::string name, std::shared_ptr<const std::string> bytes, FilmInfo info)
    : _name(std::move(name)), _bytes(std::move(bytes)), _info(info) {}

VideoClipPtr VideoClip::Load(std::string_view path) {
    const AssetFile* file = Assets::Find(path, Extension);
    if (!file)
        return nullptr;
    std::optional<std::string> bytes = Assets::Read(path, Extension);
    if (!bytes)
        return nullptr;
    auto shared = std::make_shared<const std::string>(std::move(*bytes));
    // Reads the film through once, so a damaged header shows at loading and the player has a frame
    // count to clamp to.
    const FilmInfo info = FilmDecoder::Measure(shared, file->path.string());
    if (info.frameCount == 0)
        throw Error("{} holds a film without frames", file->path.string());
    return std::make_shared<const VideoClip>(file->path.stem().string(), std::move(shared), info);
}

void FieldCodec<VideoClipPtr>::Read(VideoClipPtr& value, std::string_view text, const FieldContext&) {
    if (text.empty()) {
        value = nullptr;
        return;
    }
    value = VideoClip::Load(text);
    if (!value)
        throw Error("There is no film '{}'", text);
}

void VideoPlayer::SetClip(VideoClipPtr clip) {
    // Stops first, as the decoder and picture still belong to the old clip.
    Stop();
    _clip = std::move(clip);
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<RenderTarget> target) {
    // The old target lets go of the picture, unless the same target is set again.
    if (_target && _target != target)
        _target->Show(nullptr);
    _target = std::move(target);
    if (_target && _picture)
        _target->Show(_picture);
}

void VideoPlayer::Prepare() {
    if (_clip && !_decoder)
        _isPreparing = true;
}

void VideoPlayer::Play() {
    if (!_clip)
        return;
    Prepare();
    _isPlaying = true;
}

void VideoPlayer::Pause() {
    // The decoder, picture and time stay, so Play goes on from here.
    _isPlaying = false;
}

void VideoPlayer::Stop() {
    // Must come first: the thread holds plain pointers to the decoder and the spare frame, which
    // are dropped below.
    AwaitAhead();
    _isPlaying = false;
    _isPreparing = false;
    _decoder.reset();
    _picture.reset();
    _spare = Bitmap();
    _time = 0;
    _shown.reset();
    if (_target)
        _target->Show(nullptr);
}

void VideoPlayer::Describe(Fields& fields) {
    fields("clip", _clip);
}

void VideoPlayer::Update() {
    try {
        if (_isPreparing) {
            // Cleared before opening, so that a listener may call Stop or Prepare again without
            // its request being lost.
            _isPreparing = false;
            Open();
            prepareCompleted(*this);
            return;
        }
        if (!_isPlaying || !_decoder)
            return;
        _time = std::min(_time + Time::Delta(), _clip->Length());
        CatchUp();
        // The last picture stays up, since only Stop takes it away.
        if (_time >= _clip->Length())
            _isPlaying = false;
    } catch (const Error&) {
        // A damaged film is reported once and shows nothing more, rather than failing again in every frame.
        Stop();
        throw;
    }
}

void VideoPlayer::Open() {
    _decoder = std::make_unique<FilmDecoder>(_clip->Bytes(), "Video/" + _clip->Name());
    const FilmInfo& info = _decoder->Info();
    _picture = std::make_shared<StreamTexture>(info.width, info.height);
    _time = 0;
    _shown.reset();
    // The first frame is in the picture before the target gets to show it.
    CatchUp();
    if (_target)
        _target->Show(_picture);
}

void VideoPlayer::CatchUp() {
    const FilmInfo& info = _clip->Info();
    // At 30 frames a second, 0.05 seconds gives frame 1. The clamp keeps the very end of the film
    // on its last frame.
    const int wanted = std::clamp(int(std::floor(_time * info.framesPerSecond)), 0, info.frameCount - 1);
    if (_shown && *_shown >= wanted)
        return;
    // Whether the spare frame holds the picture of the frame decoded last.
    bool isReady = _next.valid() && _next.get();
    // Frames depend on those before them, so each is decoded; only the one shown is turned into pixels, in the
    // memory of the frame shown before it.
    while (_decoder->Position() <= wanted) {
        const bool isWanted = _decoder->Position() == wanted;
        if (!_decoder->Next(isWanted ? &_spare : nullptr)) {
            isReady = false;
            break;
        }
        isReady = isWanted;
    }
    if (isReady) {
        _spare = _picture->Replace(std::move(_spare));
        _shown = _decoder->Position() - 1;
    }
    DecodeAhead();
}

void VideoPlayer::DecodeAhead() {
    if (_decoder->Position() >= _clip->Info().frameCount)
        return;
    // Nothing touches the decoder or the spare frame until this is done: CatchUp and Stop wait for it first.
    _next =
        std::async(std::launch::async, [decoder = _decoder.get(), spare = &_spare] { return decoder->Next(spare); });
}

void VideoPlayer::AwaitAhead() {
    // Waits without asking for the result, so an error in a frame no longer wanted is dropped.
    if (_next.valid())
        _next.wait();
    _next = {};
}

} // namespace Platform
