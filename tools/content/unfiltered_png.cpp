// Writes PNG files again with every row unfiltered: unfiltered_png [--stored] FILE...
//
// The drawings' renderer picks a filter for each row, mostly the one that predicts a byte from three neighbours, and
// undoing that is half of what the game spends decoding a picture. Flat colours and gradients compress as well without
// it: the files stay about as large and decode in half the time. The pixels are not changed; each file is read back
// and compared, and one that differs is an error that leaves the file as it was.
//
// With --stored the rows are not compressed either: for pictures that are decoded just before a frame shows them, where
// inflating took four times as long as reading a file three times the size.

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Image {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
    std::vector<png_byte> pixels;
};

/// As the game reads it: eight bits a channel, with alpha when the file has it.
bool Read(const std::string& file, Image& image, std::string& fault) {
    png_image reading{};
    reading.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reading, file.c_str())) {
        fault = reading.message;
        return false;
    }
    image.hasAlpha = (reading.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    reading.format = image.hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.width = reading.width;
    image.height = reading.height;
    image.pixels.resize(PNG_IMAGE_SIZE(reading));
    if (!png_image_finish_read(&reading, nullptr, image.pixels.data(), 0, nullptr)) {
        fault = reading.message;
        return false;
    }
    return true;
}

bool Write(const std::string& file, const Image& image, bool stored, std::string& fault) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        fault = "cannot be written";
        return false;
    }
    png_structp writing = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writing ? png_create_info_struct(writing) : nullptr;
    volatile bool written = false;
    if (info && !setjmp(png_jmpbuf(writing))) {
        png_init_io(writing, out);
        png_set_IHDR(writing, info, image.width, image.height, 8,
                     image.hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(writing, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(writing, stored ? 0 : 9);
        png_write_info(writing, info);
        const std::size_t rowBytes = std::size_t(image.width) * (image.hasAlpha ? 4 : 3);
        for (png_uint_32 row = 0; row < image.height; ++row)
            png_write_row(writing, &image.pixels[row * rowBytes]);
        png_write_end(writing, info);
        written = true;
    }
    png_destroy_write_struct(&writing, &info);
    written = std::fclose(out) == 0 && written;
    if (!written)
        fault = "cannot be encoded";
    return written;
}

bool Rewrite(const std::filesystem::path& file, bool stored, std::string& fault) {
    Image before, after;
    if (!Read(file, before, fault))
        return false;
    const std::filesystem::path copy = file.string() + ".unfiltered";
    if (!Write(copy, before, stored, fault) || !Read(copy, after, fault)) {
        std::filesystem::remove(copy);
        return false;
    }
    if (after.width != before.width || after.height != before.height || after.hasAlpha != before.hasAlpha ||
        after.pixels != before.pixels) {
        std::filesystem::remove(copy);
        fault = "its pixels would change";
        return false;
    }
    std::filesystem::rename(copy, file);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool stored = argc > 1 && std::strcmp(argv[1], "--stored") == 0;
    if (argc < 2 + stored) {
        std::fprintf(stderr, "usage: unfiltered_png [--stored] FILE...\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1 + stored; i < argc; ++i) {
        std::string fault;
        try {
            if (Rewrite(argv[i], stored, fault))
                continue;
        } catch (const std::exception& error) {
            fault = error.what();
        }
        std::fprintf(stderr, "%s: %s\n", argv[i], fault.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
