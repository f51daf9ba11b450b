#pragma once
// The engine log: wraps spdlog, counts errors and warnings, keeps the recent lines for dumps and tests.
// Every line is valid UTF-8: lines quote stored and outside texts, and a JSON dump of them must not fail.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Info(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Warning(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Error(std::string_view(fmt::format(f, std::forward<A>(a)...))); }

    static int ErrorCount();
    static int WarningCount();
    // The last lines of every level, oldest first.
    static std::vector<LogLine> Recent(std::size_t count = 20);
    static void Reset();
    // Lowest level echoed to standard error (tests keep it quiet).
    static void SetConsoleLevel(LogLevel level, bool enabled = true);
};

// Whether every byte of text is part of a valid UTF-8 sequence.
bool IsValidUtf8(std::string_view text);

// The text with every byte that is not part of a valid UTF-8 sequence written as \xHH.
std::string EscapeInvalidUtf8(std::string_view text);

// Collects every line written while it lives; tests assert on it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
};

}  // namespace engine
