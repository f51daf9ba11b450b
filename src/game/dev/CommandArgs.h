#pragma once
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace game {

// A script argument that is a whole decimal number within [min, max]; out is written only then.
inline bool ParseInt(const std::string& s, int& out, long min = INT32_MIN, long max = INT32_MAX) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno != 0 || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

// A script argument that is a finite decimal number; out holds what was read.
inline bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && errno == 0 && std::isfinite(out);
}

}  // namespace game
