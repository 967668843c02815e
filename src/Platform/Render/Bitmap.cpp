/*
 * Keeps pixels in memory and moves them to and from PNG files through libpng's simplified
 * interface. Reading takes two steps: BeginReading learns the size from the header and checks it,
 * then the caller allocates, and FinishReading decodes into that memory. Failures from libpng
 * become exceptions that name the file, and PngImage releases the decoder as they unwind.
 */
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

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float channel) {
    // Written so that a NaN becomes 0.
    return channel > 0 ? static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255 + 0.5f) : 0;
}

[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& file, std::string_view reason) {
    throw Error("Cannot {} the picture {}: {}", action, file.string(), reason);
}

// libpng needs the version set and the other members zero before its first call. The destructor
// frees what a read still holds, also after a failure, so a copy would free it twice.
struct PngImage : png_image {
    PngImage() : png_image{.version = PNG_IMAGE_VERSION} {}
    ~PngImage() { png_image_free(this); }
    PngImage(const PngImage&) = delete;
};

void BeginReading(PngImage& image, const std::filesystem::path& file) {
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        Fail("read", file, image.message);
    if (std::max(image.width, image.height) > LongestSide)
        Fail("read", file, "it is too large");
    // Set after the header is read, as that fills in the file's own format; libpng then converts
    // whatever the file holds to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
}

// `rowPixels` is the row length of the target, not of the picture, so a picture can be decoded
// into the middle of a wider bitmap.
void FinishReading(PngImage& image, const std::filesystem::path& file, Rgba* first, int rowPixels) {
    if (!png_image_finish_read(&image, nullptr, first, rowPixels * int(sizeof(Rgba)), nullptr))
        Fail("read", file, image.message);
}

} // namespace

Rgba::Rgba(const Color& color) : Rgba(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)) {}

Color Rgba::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// The cast comes before the multiplication, so that large sides do not overflow an int. _pixels
// relies on _width and _height being declared, and so initialised, before it.
Bitmap::Bitmap(int width, int height, Rgba fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * _height, fill) {}

Bitmap Bitmap::LoadPng(const std::filesystem::path& file) {
    PngImage image;
    BeginReading(image, file);
    Bitmap bitmap(image.width, image.height);
    FinishReading(image, file, bitmap._pixels.data(), bitmap._width);
    return bitmap;
}

Bitmap Bitmap::LoadPng(const std::filesystem::path& file, int width, int height, int left, int top) {
    PngImage image;
    BeginReading(image, file);
    const int pictureWidth = int(image.width), pictureHeight = int(image.height);
    // A picture 98 wide at left 4 in a width of 100 shows min(98, 96) = 96 columns.
    const int shownWidth = std::min(pictureWidth, width - left), shownHeight = std::min(pictureHeight, height - top);
    if (shownWidth <= 0 || shownHeight <= 0 || left < 0 || top < 0)
        Fail("place", file, fmt::format("it cannot lie at ({}, {}) in {} x {} pixels", left, top, width, height));
    Bitmap bitmap(width, height);
    // Read in place, without a picture of its own beside it: decoders run side by side, each with one such bitmap.
    if (shownWidth == pictureWidth && shownHeight == pictureHeight) {
        FinishReading(image, file, &bitmap.At(left, top), width);
    } else {
        // libpng decodes whole pictures, so one that sticks out needs a bitmap of its own, from
        // which Paste takes the part that fits.
        Bitmap whole(pictureWidth, pictureHeight);
        FinishReading(image, file, whole._pixels.data(), pictureWidth);
        bitmap.Paste(whole, left, top);
    }
    bitmap.RepeatEdges(left, top, shownWidth, shownHeight);
    return bitmap;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    PngImage image;
    image.width = _width;
    image.height = _height;
    image.format = PNG_FORMAT_RGBA;
    // An upper bound worked out from the size and format above; the write then sets `size` to the
    // bytes really used, and the string is cut to that.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, false, _pixels.data(), 0, nullptr))
        Fail("write", file, image.message);
    bytes.resize(size);
    WriteFileAtomically(std::filesystem::absolute(file), bytes);
}

void Bitmap::Paste(const Bitmap& source, int x, int y) {
    const int left = std::max(x, 0);
    // With x = -2, a source 5 wide and a target 10 wide, left is 0 and count is 3, read from
    // source column 2. Without overlap the count is not positive and the loop never starts. Pixels
    // are replaced, not blended.
    const int count = std::min(x + source._width, _width) - left;
    for (int row = std::max(y, 0); count > 0 && row < std::min(y + source._height, _height); ++row)
        std::copy_n(&source._pixels[source.IndexOf(left - x, row - y)], count, &At(left, row));
}

// The part must be non-empty and lie inside the bitmap. Its rows are widened first, so that
// copying whole rows up and down also fills the corners.
void Bitmap::RepeatEdges(int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y) {
        Rgba* row = &_pixels[IndexOf(0, y)];
        std::fill_n(row, left, row[left]);
        std::fill(row + left + width, row + _width, row[left + width - 1]);
    }
    const auto rowAt = [&](int y) { return _pixels.begin() + static_cast<std::ptrdiff_t>(y) * _width; };
    for (int y = 0; y < top; ++y)
        std::copy_n(rowAt(top), _width, rowAt(y));
    for (int y = top + height; y < _height; ++y)
        std::copy_n(rowAt(top + height - 1), _width, rowAt(y));
}

std::size_t Bitmap::IndexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw std::out_of_range(fmt::format("Pixel ({}, {}) is outside a {} x {} bitmap", x, y, _width, _height));
    return static_cast<std::size_t>(y) * _width + x;
}

} // namespace Platform
