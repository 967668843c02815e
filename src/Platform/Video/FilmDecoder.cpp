/*
 * Reads a Theora film out of an Ogg file in memory and turns its frames into pixels. State feeds
 * the whole file to libogg, picks out the first Theora stream and hands on its packets one by one.
 * The headers must be read before a decoder can be made, and reading them also uncovers the first
 * picture's packet, which is kept for TakePacket. Measure only counts packets, while Next runs
 * each through the decoder and converts the picture on request.
 */
#include "Platform/Video/FilmDecoder.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/SharedLibrary.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace Platform {

namespace {

/// The film libraries, loaded with the first film: no start of the game need wait for them.
struct FilmLibraries {
    // Both libraries stand before the functions, as members are set in the order of their
    // declaration and each function is looked up in a library that must already be loaded.
    SharedLibrary ogg{"libogg.so.0"};
    SharedLibrary theora{"libtheoradec.so.1"};
#define QH_OGG_FUNCTION(name) decltype(&::name) name = ogg.Find<decltype(&::name)>(#name)
#define QH_THEORA_FUNCTION(name) decltype(&::name) name = theora.Find<decltype(&::name)>(#name)
    QH_OGG_FUNCTION(ogg_sync_init);
    QH_OGG_FUNCTION(ogg_sync_clear);
    QH_OGG_FUNCTION(ogg_sync_buffer);
    QH_OGG_FUNCTION(ogg_sync_wrote);
    QH_OGG_FUNCTION(ogg_sync_pageout);
    QH_OGG_FUNCTION(ogg_page_bos);
    QH_OGG_FUNCTION(ogg_page_serialno);
    QH_OGG_FUNCTION(ogg_stream_init);
    QH_OGG_FUNCTION(ogg_stream_clear);
    QH_OGG_FUNCTION(ogg_stream_pagein);
    QH_OGG_FUNCTION(ogg_stream_packetout);
    QH_THEORA_FUNCTION(th_info_init);
    QH_THEORA_FUNCTION(th_info_clear);
    QH_THEORA_FUNCTION(th_comment_init);
    QH_THEORA_FUNCTION(th_comment_clear);
    QH_THEORA_FUNCTION(th_decode_headerin);
    QH_THEORA_FUNCTION(th_setup_free);
    QH_THEORA_FUNCTION(th_decode_alloc);
    QH_THEORA_FUNCTION(th_decode_free);
    QH_THEORA_FUNCTION(th_decode_packetin);
    QH_THEORA_FUNCTION(th_decode_ycbcr_out);
#undef QH_OGG_FUNCTION
#undef QH_THEORA_FUNCTION
};

/// Throws, naming the library, when it cannot be loaded.
const FilmLibraries& Libraries() {
    // Built at the first call, and shared by all films from then on. If loading throws, the static
    // stays unset and the next call tries again.
    static const FilmLibraries libraries;
    return libraries;
}

std::uint8_t Clamped(int value) {
    return std::uint8_t(std::clamp(value, 0, 255));
}

/// The picture area of a decoded frame as opaque pixels, by the studio-range colours of standard-definition video, in
/// fixed point with 16 fractional bits.
void Convert(const th_ycbcr_buffer planes, const th_info& info, Bitmap& into) {
    // The shifts turn a pixel's place into that of its colour sample. In 4:2:0 rows 4 and 5 both
    // read colour row 2, in 4:2:2 only the columns are halved, and in 4:4:4 nothing is.
    const int shiftX = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int shiftY = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const auto width = int(info.pic_width);
    const auto height = int(info.pic_height);
    // A bitmap that already has the film's size is written over, so a caller that passes the same
    // one again saves the allocation.
    if (into.Width() != width || into.Height() != height)
        into = Bitmap(width, height);
    Rgba* out = into.Pixels().data();
    for (int y = 0; y < height; ++y) {
        // The picture can be a part of a larger coded frame, so its offset is added before the
        // shift: the colour samples are laid out from the frame's corner and not the picture's.
        const int frameY = int(info.pic_y) + y;
        const unsigned char* luma = planes[0].data + frameY * planes[0].stride + info.pic_x;
        const unsigned char* blue = planes[1].data + (frameY >> shiftY) * planes[1].stride;
        const unsigned char* red = planes[2].data + (frameY >> shiftY) * planes[2].stride;
        for (int x = 0; x < width; ++x) {
            const int chromaX = (int(info.pic_x) + x) >> shiftX;
            // Luma runs from 16 to 235, and 76309 is 255/219 in 16 fractional bits: 16 gives 0 and
            // 235 gives 255. The 32768 added below is one half, for rounding, and Clamped catches
            // what lies outside the range.
            const int l = (luma[x] - 16) * 76309;
            const int cb = blue[chromaX] - 128;
            const int cr = red[chromaX] - 128;
            *out++ = {Clamped((l + 104597 * cr + 32768) >> 16), Clamped((l - 25675 * cb - 53279 * cr + 32768) >> 16),
                      Clamped((l + 132201 * cb + 32768) >> 16), 255};
        }
    }
}

} // namespace

struct FilmDecoder::State {
    // Comes first, so that a library that fails to load throws before there is anything to clean
    // up.
    const FilmLibraries& lib = Libraries();
    std::shared_ptr<const std::string> bytes;
    std::string what;
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    // True only once a stream has been accepted. Refused ones are cleared on the spot, so the
    // destructor clears just the one that was kept.
    bool hasStream = false;
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    /// The first picture's packet, read together with the headers.
    std::optional<ogg_packet> waiting;

    State(std::shared_ptr<const std::string> film, std::string_view name) : bytes(std::move(film)), what(name) {
        lib.ogg_sync_init(&sync);
        lib.th_info_init(&info);
        lib.th_comment_init(&comment);
    }

    ~State() {
        if (decoder)
            lib.th_decode_free(decoder);
        // The setup is needed only to make the decoder but is held until here, also when a header
        // fails before there is a decoder. Freeing null does nothing.
        lib.th_setup_free(setup);
        if (hasStream)
            lib.ogg_stream_clear(&stream);
        lib.th_comment_clear(&comment);
        lib.th_info_clear(&info);
        lib.ogg_sync_clear(&sync);
    }

    /// The next packet of the film's stream; none at the end of the file.
    std::optional<ogg_packet> NextPacket() {
        ogg_packet packet{};
        // One page may hold several packets, and a packet may span several pages, so pages are fed
        // in only while no whole packet is ready.
        while (lib.ogg_stream_packetout(&stream, &packet) != 1) {
            ogg_page page{};
            int found = 0;
            while ((found = lib.ogg_sync_pageout(&sync, &page)) == -1) {
                // A gap in the data: pageout has skipped to the next page.
            }
            if (found == 0)
                return std::nullopt;
            lib.ogg_stream_pagein(&stream, &page); // pages of other streams are refused, and so passed over
        }
        return packet;
    }

    /// Finds the Theora stream among those that the file begins with and reads its three headers.
    void ReadHeaders() {
        // The whole file at once: a page is then never cut short.
        if (!bytes->empty()) {
            char* buffer = lib.ogg_sync_buffer(&sync, long(bytes->size()));
            if (!buffer)
                throw Error("{} is too large to be read", what);
            std::memcpy(buffer, bytes->data(), bytes->size());
            lib.ogg_sync_wrote(&sync, long(bytes->size()));
        }
        ogg_page page{};
        while (!hasStream) {
            // Ogg puts the first pages of all its streams ahead of any other page, so the first
            // page that begins no stream ends the search. An empty file gives no page and ends
            // here too.
            if (lib.ogg_sync_pageout(&sync, &page) != 1 || !lib.ogg_page_bos(&page))
                throw Error("{} holds no Theora film", what);
            StartStream(page);
            ogg_packet packet{};
            // If sound comes first, its opening packet is refused as a Theora header, and the loop
            // goes on to the next stream's page.
            if (lib.ogg_stream_packetout(&stream, &packet) == 1 &&
                lib.th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
                hasStream = true;
            } else {
                lib.ogg_stream_clear(&stream);
            }
        }
        while (true) {
            std::optional<ogg_packet> packet = NextPacket();
            if (!packet)
                throw Error("{} ends within the headers of its film", what);
            const int read = lib.th_decode_headerin(&info, &comment, &setup, &*packet);
            if (read < 0)
                throw Error("{} has a faulty film header", what);
            // Zero means that the headers are complete and this packet is already a picture.
            // Dropping it would lose the first frame, on which later ones build.
            if (read == 0) {
                waiting = packet;
                break;
            }
        }
        // The speed is a fraction, so a denominator of zero must be refused before it is divided
        // by.
        if (info.pic_width == 0 || info.pic_height == 0 || info.fps_denominator == 0)
            throw Error("{} gives its film no size or speed", what);
    }

    void StartStream(ogg_page& page) {
        lib.ogg_stream_init(&stream, lib.ogg_page_serialno(&page));
        lib.ogg_stream_pagein(&stream, &page);
    }

    // A packet only points into memory that the stream owns, so the waiting one has to be used up
    // before NextPacket reads on, and each packet before the next is taken.
    std::optional<ogg_packet> TakePacket() {
        if (waiting)
            return std::exchange(waiting, std::nullopt);
        return NextPacket();
    }
};

FilmDecoder::FilmDecoder(std::shared_ptr<const std::string> bytes, std::string_view what)
    : _state(std::make_unique<State>(std::move(bytes), what)) {
    _state->ReadHeaders();
    const th_info& info = _state->info;
    // The frame count stays 0 here, since only Measure goes through the whole file to find it.
    _info = {int(info.pic_width), int(info.pic_height), double(info.fps_numerator) / info.fps_denominator, 0};
    _state->decoder = _state->lib.th_decode_alloc(&info, _state->setup);
    if (!_state->decoder)
        throw Error("{} has a film that cannot be decoded", what);
}

FilmDecoder::~FilmDecoder() = default;

FilmInfo FilmDecoder::Measure(const std::shared_ptr<const std::string>& bytes, std::string_view what) {
    // Uses a state of its own, so that counting leaves no decoder part of the way through the
    // film.
    State state(bytes, what);
    state.ReadHeaders();
    const th_info& info = state.info;
    FilmInfo measures{int(info.pic_width), int(info.pic_height), double(info.fps_numerator) / info.fps_denominator, 0};
    while (state.TakePacket())
        ++measures.frameCount;
    return measures;
}

bool FilmDecoder::Next(Bitmap* into) {
    State& state = *_state;
    std::optional<ogg_packet> packet = state.TakePacket();
    if (!packet)
        return false;
    ogg_int64_t granule = 0;
    const int result = state.lib.th_decode_packetin(state.decoder, &*packet, &granule);
    // A repeated frame is a success too and counts as a frame, just as Measure counts its packet.
    if (result != 0 && result != TH_DUPFRAME)
        throw Error("{} has a faulty frame {}", state.what, _position);
    // Moved on before the picture is fetched, so the error below takes one off to name the same
    // frame.
    ++_position;
    if (into) {
        // A repeated frame leaves the decoder's picture as it was, which is what it repeats.
        th_ycbcr_buffer planes;
        // The planes belong to the decoder and change with the next packet, so they are converted
        // at once.
        if (state.lib.th_decode_ycbcr_out(state.decoder, planes) != 0)
            throw Error("{} has a faulty frame {}", state.what, _position - 1);
        Convert(planes, state.info, *into);
    }
    return true;
}

} // namespace Platform
