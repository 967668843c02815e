#pragma once

#include "Platform/Core/Math.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Platform {

/// A colour as pixels and vertices store it: a byte a channel, alpha not multiplied in.
struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Rgba() = default;
    constexpr Rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    /// Clamps each channel to 0..1.
    Rgba(const Color& color);

    Color ToColor() const;
    friend bool operator==(Rgba, Rgba) = default;
};

/// Pixels in main memory. As in image files, (0, 0) is the top left corner.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Rgba fill = {0, 0, 0, 0});

    /// Throws, naming the file, when it is missing or not a PNG.
    static Bitmap LoadPng(const std::filesystem::path& file);
    /// The same, read straight into a bitmap of `width` x `height` with its top left corner at (`left`, `top`), and its
    /// outer pixels repeated to the bitmap's edges, as around an atlas sprite. What does not fit is dropped.
    static Bitmap LoadPng(const std::filesystem::path& file, int width, int height, int left, int top);
    /// Creates the folder. The file appears whole or not at all; throws in the latter case.
    void SavePng(const std::filesystem::path& file) const;

    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Throw std::out_of_range outside the bitmap.
    Rgba& At(int x, int y) { return _pixels[IndexOf(x, y)]; }
    Rgba At(int x, int y) const { return _pixels[IndexOf(x, y)]; }

    std::span<Rgba> Pixels() { return _pixels; }
    std::span<const Rgba> Pixels() const { return _pixels; }

    /// Copies `source` so that its top left corner lands on (x, y). What falls outside is dropped.
    void Paste(const Bitmap& source, int x, int y);

private:
    std::size_t IndexOf(int x, int y) const;
    /// Repeats the outer pixels of the part at (left, top) of that size up to the edges.
    void RepeatEdges(int left, int top, int width, int height);

    int _width = 0;
    int _height = 0;
    std::vector<Rgba> _pixels;
};

} // namespace Platform
