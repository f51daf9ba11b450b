/*
 * Writes and reads RGBA pictures through libpng's simplified interface, returning an empty string
 * on success and the reason otherwise.
 */
#include "engine/desktop/PngFile.h"

#include <cstdio>
#include <memory>

#include <png.h>

namespace engine::desktop {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string PngFile::Write(const std::filesystem::path& path, const SpritePixels& pixels) {
    // A 2 by 3 picture needs exactly 24 bytes; libpng is told no buffer length and would read past
    // a shorter one.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4)
        return "no picture to write";
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
    if (!file) return "cannot open " + path.string() + " for writing";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_write_to_stdio(&image, file.get(), 0, pixels.rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return "cannot write " + path.string() + ": " + why;
    }
    return {};
}

std::string PngFile::Read(const std::filesystem::path& path, SpritePixels& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str()))
        return "cannot read " + path.string() + ": " + image.message;
    // Set after the header is read and before PNG_IMAGE_SIZE, which depends on it; libpng then
    // converts other colour types to RGBA.
    image.format = PNG_FORMAT_RGBA;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // When this fails, the caller's pixels have already been resized and may be partly filled.
    if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return "cannot read " + path.string() + ": " + why;
    }
    return {};
}

}  // namespace engine::desktop
