#pragma once

#include "Platform/Render/Bitmap.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform {

/// The measures of a film, read from its headers without decoding a picture.
struct FilmInfo {
    int width = 0;
    int height = 0;
    double framesPerSecond = 0;
    /// The pictures in the file, repeated ones included.
    int frameCount = 0;
};

/// An Ogg Theora film held in memory, decoded one frame after the other. Other streams in the file, such as its sound,
/// are passed over. The decoding library is loaded when the first film is opened.
class FilmDecoder {
public:
    /// `bytes` must outlive the decoder. Throws, naming `what`, when they hold no Theora film.
    FilmDecoder(std::shared_ptr<const std::string> bytes, std::string_view what);
    ~FilmDecoder();
    FilmDecoder(const FilmDecoder&) = delete;
    FilmDecoder& operator=(const FilmDecoder&) = delete;

    /// Reads the headers and counts the frames. Throws as the constructor does.
    static FilmInfo Measure(const std::shared_ptr<const std::string>& bytes, std::string_view what);

    const FilmInfo& Info() const { return _info; }
    /// How many frames have been decoded; the next is that one.
    int Position() const { return _position; }

    /// Decodes the next frame. With `into`, its picture is written there as opaque pixels of the film's size. False,
    /// leaving `into` as it was, after the last frame. A damaged frame throws, naming the film and the frame.
    bool Next(Bitmap* into);

private:
    struct State;
    std::unique_ptr<State> _state;
    FilmInfo _info;
    int _position = 0;
};

} // namespace Platform
