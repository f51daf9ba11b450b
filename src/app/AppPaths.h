#pragma once
// Where a program finds itself and keeps the player's data; shared by the game's programs.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

inline std::filesystem::path ProgramDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

inline std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "marauders";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "marauders";
    return std::filesystem::current_path() / "marauders-data";
}

}  // namespace app
