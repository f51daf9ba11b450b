/*
 * Reads content files relative to a process-wide assets folder and can search upward for such a
 * folder.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {

std::optional<std::string> Resources::LoadText(std::string_view relative) {
    const auto path = PathOf(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Named inside the assets folder: a full path would carry the player's home folder into logs.
        Log::Error("Cannot read asset file {} in the assets folder", relative);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Resources::Exists(std::string_view relative) {
    std::error_code ec;
    // The error-code form makes a path that cannot be examined count as missing instead of
    // throwing.
    return std::filesystem::is_regular_file(PathOf(relative), ec);
}

std::optional<std::filesystem::path> Resources::FindAssetsDirAbove(const std::filesystem::path& start) {
    std::error_code ec;
    // Made absolute first, since a relative start would run out of parents too early.
    for (auto dir = std::filesystem::absolute(start, ec); !dir.empty(); dir = dir.parent_path()) {
        const auto candidate = dir / "assets";
        if (std::filesystem::is_directory(candidate, ec) && std::filesystem::exists(candidate / "README.md", ec))
            return candidate;
        // A root folder is its own parent; without this the climb would not end.
        if (dir == dir.parent_path()) break;
    }
    return std::nullopt;
}

}  // namespace engine
