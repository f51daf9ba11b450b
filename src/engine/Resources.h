#pragma once
// Data files from the assets folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    static void SetAssetsDir(std::filesystem::path dir) { _assetsDir = std::move(dir); }
    static const std::filesystem::path& AssetsDir() { return _assetsDir; }
    static std::filesystem::path PathOf(std::string_view relative) { return _assetsDir / std::string(relative); }
    // The file's text, or none with an error line naming the file.
    static std::optional<std::string> LoadText(std::string_view relative);
    static bool Exists(std::string_view relative);
    // The nearest "assets" folder at or above start that holds content files.
    static std::optional<std::filesystem::path> FindAssetsDirAbove(const std::filesystem::path& start);

private:
    static inline std::filesystem::path _assetsDir = "assets";
};

}  // namespace engine
