#include "Platform/Render/Bitmap.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {

/// A damaged header must not be able to ask for all the memory there is.
constexpr unsigned LongestSide = 8192;

std::uint8_t ToByte(float channel) {
    // Written so that a NaN becomes 0.
    return channel > 0 ? static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255 + 0.5f) : 0;
}

[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& file, std::string_view reason) {
    throw Error("Cannot {} the picture {}: {}", action, file.string(), reason);
}

struct PngImage : png_image {
    PngImage() : png_image{.version = PNG_IMAGE_VERSION} {}
    ~PngImage() { png_image_free(this); }
    PngImage(const PngImage&) = delete;
};

} // namespace

Rgba::Rgba(const Color& color) : Rgba(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)) {}

Color Rgba::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Bitmap::Bitmap(int width, int height, Rgba fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * _height, fill) {}

Bitmap Bitmap::LoadPng(const std::filesystem::path& file) {
    PngImage image;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        Fail("read", file, image.message);
    if (std::max(image.width, image.height) > LongestSide)
        Fail("read", file, "it is too large");
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(image.width, image.height);
    if (!png_image_finish_read(&image, nullptr, bitmap._pixels.data(), 0, nullptr))
        Fail("read", file, image.message);
    return bitmap;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    PngImage image;
    image.width = _width;
    image.height = _height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, false, _pixels.data(), 0, nullptr))
        Fail("write", file, image.message);
    bytes.resize(size);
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
