#include "Platform/Render/Bitmap.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Platform {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::uint8_t ToByte(float channel) {
    // Written so that a NaN becomes 0.
    return channel > 0 ? static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255 + 0.5f) : 0;
}

[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& file, std::string_view reason) {
    throw Error("Cannot {} the picture {}: {}", action, file.string(), reason);
}

/// Encodes in memory because the encoder's own file output does not notice a full disk.
std::string EncodePng(SDL_Surface& surface) {
    std::string bytes;
    SDL_RWops stream{};
    stream.hidden.unknown.data1 = &bytes;
    stream.write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    return IMG_SavePNG_RW(&surface, &stream, 0) == 0 ? bytes : std::string();
}

} // namespace

Rgba::Rgba(const Color& color) : Rgba(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)) {}

Color Rgba::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Bitmap::Bitmap(int width, int height, Rgba fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * _height, fill) {}

Bitmap Bitmap::LoadPng(const std::filesystem::path& file) {
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (!stream)
        Fail("read", file, SDL_GetError());
    const SurfacePtr decoded(IMG_LoadPNG_RW(stream), SDL_FreeSurface);
    SDL_RWclose(stream);
    const SurfacePtr surface(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                             SDL_FreeSurface);
    if (!surface)
        Fail("read", file, SDL_GetError());

    Bitmap bitmap(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::byte*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch;
        std::copy_n(reinterpret_cast<const Rgba*>(row), surface->w, &bitmap.At(0, y));
    }
    return bitmap;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(_pixels.data()), _width, _height, 32,
                                                                _width * 4, SDL_PIXELFORMAT_RGBA32),
                             SDL_FreeSurface);
    const std::string bytes = surface ? EncodePng(*surface) : std::string();
    if (bytes.empty())
        Fail("write", file, SDL_GetError());
    WriteFileAtomically(std::filesystem::absolute(file), bytes);
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
    const int left = std::max(x, 0);
    const int count = std::min(x + source._width, _width) - left;
    for (int row = std::max(y, 0); count > 0 && row < std::min(y + source._height, _height); ++row)
        std::copy_n(&source._pixels[source.IndexOf(left - x, row - y)], count, &At(left, row));
}

std::size_t Bitmap::IndexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw std::out_of_range(fmt::format("Pixel ({}, {}) is outside a {} x {} bitmap", x, y, _width, _height));
    return static_cast<std::size_t>(y) * _width + x;
}

} // namespace Platform
