#pragma once
// PNG files of RGBA pixels (rows from the top), for screenshots and the tests that read them.
#include <filesystem>
#include <string>

#include "engine/SceneArt.h"

namespace engine::desktop {

class PngFile {
public:
    // Empty on success, else why not.
    static std::string Write(const std::filesystem::path& path, const SpritePixels& pixels);
    static std::string Read(const std::filesystem::path& path, SpritePixels& pixels);
};

}  // namespace engine::desktop
