// Pictures with a texture of their own: their decoding, their smaller copies, and how far they are opaque.

#include "Platform/Render/GpuTextures.h"

#include "Platform/Core/Error.h"
#include "Platform/Render/GpuTexturesParts.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>

namespace Platform {

using namespace GpuTexturesParts;

namespace {

void MultiplyAlphaIn(Bitmap& bitmap) {
    for (Rgba& pixel : bitmap.Pixels()) {
        const auto scaled = [&](std::uint8_t channel) { return std::uint8_t((channel * pixel.a + 127) / 255); };
        if (pixel.a == 0)
            pixel = {0, 0, 0, 0};
        else if (pixel.a != 255)
            pixel = {scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a};
    }
}

Rgba Mean(Rgba a, Rgba b, Rgba c, Rgba d) {
    // Two channels at a time, each with a byte of room for the sum.
    constexpr std::uint32_t Alternate = 0x00ff00ff;
    const auto mean = [&](int shift) {
        const auto part = [&](Rgba pixel) { return std::bit_cast<std::uint32_t>(pixel) >> shift & Alternate; };
        return ((part(a) + part(b) + part(c) + part(d) + 0x00020002) >> 2 & Alternate) << shift;
    };
    return std::bit_cast<Rgba>(mean(0) | mean(8));
}

Bitmap Halved(const Bitmap& source) {
    Bitmap half(source.Width() / 2, source.Height() / 2);
    Rgba* target = half.Pixels().data();
    for (int y = 0; y < half.Height(); ++y) {
        const Rgba* upper = &source.Pixels()[2 * y * source.Width()];
        const Rgba* lower = upper + source.Width();
        for (int x = 0; x < half.Width(); ++x)
            *target++ = Mean(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]);
    }
    return half;
}

/// Texels, left and top inclusive, right and bottom not: the rows and columns through the middle texel as far as they
/// are opaque, less as much on every side as leaves no clear texel inside, as a rounded corner needs.
std::optional<std::array<int, 4>> OpaqueBoxOf(const Bitmap& pixels) {
    const int width = pixels.Width(), height = pixels.Height(), middleX = width / 2, middleY = height / 2;
    const auto opaque = [&](int x, int y) { return pixels.At(x, y).a == 255; };
    if (width == 0 || height == 0 || !opaque(middleX, middleY))
        return std::nullopt;
    int left = middleX, right = middleX + 1, top = middleY, bottom = middleY + 1;
    while (left > 0 && opaque(left - 1, middleY))
        --left;
    while (right < width && opaque(right, middleY))
        ++right;
    while (top > 0 && opaque(middleX, top - 1))
        --top;
    while (bottom < height && opaque(middleX, bottom))
        ++bottom;
    // Each row's opaque run through the middle column, within those bounds.
    std::vector<std::pair<int, int>> runs;
    for (int y = top; y < bottom; ++y) {
        int from = middleX, to = middleX + 1;
        while (from > left && opaque(from - 1, y))
            --from;
        while (to < right && opaque(to, y))
            ++to;
        runs.emplace_back(from, to);
    }
    const auto isOpaque = [&](int inset) {
        for (int y = top + inset; y < bottom - inset; ++y) {
            const auto [from, to] = runs[y - top];
            if (from > left + inset || to < right - inset)
                return false;
        }
        return true;
    };
    // A smaller inset leaves more of the rows, each of which must span less: the least that works is found by halving.
    int tooSmall = -1, enough = std::max({middleX - left, right - 1 - middleX, middleY - top, bottom - 1 - middleY});
    while (enough - tooSmall > 1) {
        const int inset = (tooSmall + enough) / 2;
        (isOpaque(inset) ? enough : tooSmall) = inset;
    }
    if (left + enough >= right - enough || top + enough >= bottom - enough)
        return std::nullopt;
    return std::array{left + enough, top + enough, right - enough, bottom - enough};
}

/// Where every level of a picture is opaque, with a texel of room inside each level's box for its filtering.
std::optional<GpuTextures::UvBox> OpaqueCoreOf(const std::vector<Bitmap>& levels) {
    GpuTextures::UvBox core{0, 0, 1, 1};
    for (const Bitmap& level : levels) {
        const auto box = OpaqueBoxOf(level);
        if (!box)
            return std::nullopt;
        const float width = float(level.Width()), height = float(level.Height());
        const auto [left, top, right, bottom] = *box;
        // Rows are stored top first, and v counts from the bottom.
        core = {std::max(core[0], (left + 1) / width), std::max(core[1], 1 - (bottom - 1) / height),
                std::min(core[2], (right - 1) / width), std::min(core[3], 1 - (top + 1) / height)};
    }
    if (core[0] >= core[2] || core[1] >= core[3])
        return std::nullopt;
    return core;
}

bool IsWhollyOpaque(const std::vector<Bitmap>& levels) {
    return levels.size() == 1 &&
           std::ranges::all_of(levels.front().Pixels(), [](Rgba pixel) { return pixel.a == 255; });
}

DecodedPicture Analysed(std::vector<Bitmap> levels) {
    const bool isOpaque = IsWhollyOpaque(levels);
    std::optional<GpuTextures::UvBox> core = OpaqueCoreOf(levels);
    return {std::move(levels), isOpaque, core};
}

/// The file to decode for a picture, and how many halvings to add.
std::pair<std::filesystem::path, std::size_t> SourceOf(const TextureFiles& files, bool half) {
    // With a half of its own a picture is never drawn much smaller than it is, and sampling a single level is quicker.
    return {half ? files.half : files.whole, files.half.empty() ? Texture::Halvings : 0};
}

/// A faulty picture is reported and drawn clear: the rest of the screen is still worth showing.
DecodedPicture Await(std::future<DecodedPicture>& decoding) {
    try {
        return decoding.get();
    } catch (const Error& error) {
        ReportFault(error.what());
        return {LevelsOf(Bitmap(1, 1))};
    }
}

} // namespace

std::vector<Bitmap> GpuTexturesParts::LevelsOf(Bitmap pixels, std::size_t halvings) {
    MultiplyAlphaIn(pixels);
    std::vector<Bitmap> levels;
    levels.push_back(std::move(pixels));
    while (levels.size() <= halvings && std::min(levels.back().Width(), levels.back().Height()) > 1)
        levels.push_back(Halved(levels.back()));
    return levels;
}

bool GpuTexturesParts::HalfServes(const TextureFiles* files, float scale) {
    return scale <= 0.5f && files && !files->half.empty();
}

std::future<DecodedPicture> GpuTexturesParts::DecodePicture(const TextureFiles& files, bool half, std::launch policy) {
    return std::async(policy, [source = SourceOf(files, half)] {
        return Analysed(LevelsOf(Bitmap::LoadPng(source.first), source.second));
    });
}

std::optional<GpuTextures::UvBox> GpuTextures::OpaqueCore(const Texture& texture) {
    if (texture.Content() != Texture::Kind::Picture)
        return std::nullopt;
    Held& held = Find(texture);
    UpdatePicture(texture, held);
    return held.opaqueCore;
}

bool GpuTextures::Preload(const Texture& texture) {
    Held& held = Find(texture);
    held.isKept = true;
    if (TextureFiles::Of(texture) && (!held.id || held.emptyStorage)) {
        if (!held.decoding.valid())
            StartDecoding(texture, held, std::launch::async);
        if (held.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    }
    Bind(texture);
    return true;
}

void GpuTextures::DecodeTogether(std::span<const Texture* const> textures) {
    std::vector<std::pair<const Texture*, Held*>> waiting;
    for (const Texture* texture : textures) {
        if (!texture || texture->Content() != Texture::Kind::Picture || !TextureFiles::Of(*texture))
            continue;
        Held& held = Find(*texture);
        if (!held.decoding.valid() && (!held.id || (held.isHalf && !WantsHalf(*texture))) &&
            !TakeDecodedFirst(*texture, held) &&
            std::ranges::find(waiting, &held, &std::pair<const Texture*, Held*>::second) == waiting.end())
            waiting.emplace_back(texture, &held);
    }
    if (waiting.size() < 2)
        return;
    for (const auto& [texture, held] : waiting)
        StartDecoding(*texture, *held, std::launch::async);
}

bool GpuTextures::WantsHalf(const Texture& texture) const {
    return HalfServes(TextureFiles::Of(texture), _scale);
}

void GpuTextures::StartDecoding(const Texture& texture, Held& held, std::launch policy) const {
    held.isHalf = WantsHalf(texture);
    held.decoding = DecodePicture(*TextureFiles::Of(texture), held.isHalf, policy);
}

TexturePtr GpuTextures::PreparePicture(Bitmap pixels, float widestDrawn) {
    // Drawn at less than 0.44 of its size a picture is sampled from its half or a smaller copy; this leaves a margin.
    constexpr float HalfServesBelow = 0.4f;
    Texture::Copies copies{LevelsOf(pixels)};
    for (float drawn = widestDrawn / float(pixels.Width()); drawn <= HalfServesBelow && copies.levels.size() > 1;
         drawn *= 2) {
        copies.levels.erase(copies.levels.begin());
        pixels = Halved(pixels);
    }
    copies.opaqueCore = OpaqueCoreOf(copies.levels);
    return Texture::FromBitmap(std::move(pixels), std::move(copies));
}

void GpuTextures::UpdatePicture(const Texture& texture, Held& held) {
    if (held.id && !held.emptyStorage && (!held.isHalf || WantsHalf(texture)))
        return;
    ++_fills;
    const double start = ClockMs();
    std::optional<Texture::Copies> copies = texture.TakeCopies();
    if (!copies && TextureFiles::Of(texture) && !held.decoding.valid() && !TakeDecodedFirst(texture, held))
        StartDecoding(texture, held, std::launch::deferred);
    const bool isOpaque = copies && IsWhollyOpaque(copies->levels);
    const DecodedPicture decoded = copies ? DecodedPicture{std::move(copies->levels), isOpaque, copies->opaqueCore}
                                   : held.decoding.valid() ? Await(held.decoding)
                                                           : Analysed(LevelsOf(texture.Pixels()));
    const double waitMs = ClockMs() - start;
    const Levels& levels = decoded.levels;
    const std::array size{levels.front().Width(), levels.front().Height(), int(levels.size())};
    const bool wasMadeAhead = std::exchange(held.emptyStorage, std::nullopt) == size;
    if (wasMadeAhead)
        glBindTexture(GL_TEXTURE_2D, held.id);
    else
        Allocate(held.id, GL_RGBA8, size[0], size[1], size[2]);
    Upload(levels, 0, 0);
    held.rows = texture.Height();
    held.width = size[0];
    held.height = size[1];
    held.levels = size[2];
    held.isOpaque = decoded.isOpaque;
    held.opaqueCore = decoded.opaqueCore;
    const TextureFiles* files = TextureFiles::Of(texture);
    _work.pictures.push_back({files ? (held.isHalf ? files->half : files->whole).stem().string() : std::string(),
                              held.width, held.height, ClockMs() - start, waitMs, wasMadeAhead});
}

} // namespace Platform
