/*
 * Passes every log line through one function that escapes bad bytes, counts errors and warnings,
 * stores the line, hands it to live captures and may echo it to standard error. Counters, recent
 * lines, the capture list and the console settings sit in one shared state built on first use.
 * That state has no lock, so callers must keep to one thread at a time.
 */
#include "engine/Log.h"

#include <algorithm>
#include <memory>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

constexpr std::size_t KEEP_LINES = 200;

struct LogState {
    int errors = 0;
    int warnings = 0;
    std::deque<LogLine> recent;
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;
    LogLevel consoleLevel = LogLevel::Info;
    std::shared_ptr<spdlog::logger> logger;
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::logger& Logger() {
    auto& s = State();
    if (!s.logger) {
        // Runs once, on the first echoed line: spdlog registers loggers by name and throws when a
        // name is registered twice.
        s.logger = spdlog::stderr_color_st("marauders");
        s.logger->set_pattern("[%l] %v");
        s.logger->set_level(spdlog::level::info);
    }
    return *s.logger;
}

// The length of the valid UTF-8 sequence at the start of text, or 0 (overlong forms, surrogates and code
// points past U+10FFFF are not valid).
std::size_t ValidSequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Narrowed after four lead bytes: after E0 a second byte under A0 would be overlong, after ED
    // one over 9F a surrogate, after F0 one under 90 overlong, and after F4 one over 8F would pass
    // U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return 0;
    // The size test comes first, so a sequence cut off at the end of the text is refused before
    // its missing bytes are read.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (const std::size_t n = ValidSequence(text.substr(i))) {
            i += n;
        } else {
            return false;
        }
    }
    return true;
}

std::string EscapeInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        if (const std::size_t n = ValidSequence(text)) {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        } else {
            // Only one byte is given up, so the scan can pick up again at the next valid one: the
            // bytes E2 82 41 become \xe2\x82A.
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
    const std::string text = EscapeInvalidUtf8(raw);
    auto& s = State();
    if (level == LogLevel::Error) ++s.errors;
    if (level == LogLevel::Warning) ++s.warnings;
    s.recent.push_back(LogLine{level, text});
    if (s.recent.size() > KEEP_LINES) s.recent.pop_front();
    for (auto* capture : s.captures) capture->_lines.push_back(LogLine{level, text});
    if (s.consoleEnabled && level >= s.consoleLevel) {
        switch (level) {
        case LogLevel::Info: Logger().info("{}", text); break;
        case LogLevel::Warning: Logger().warn("{}", text); break;
        case LogLevel::Error: Logger().error("{}", text); break;
        }
    }
}

int Log::ErrorCount() { return State().errors; }
int Log::WarningCount() { return State().warnings; }

std::vector<LogLine> Log::Recent(std::size_t count) {
    const auto& r = State().recent;
    const std::size_t n = std::min(count, r.size());
    // Clamping n keeps the start iterator inside the deque: with 5 lines stored, a count of 20
    // returns those 5.
    return std::vector<LogLine>(r.end() - static_cast<std::ptrdiff_t>(n), r.end());
}

// Leaves captures, the console settings and the logger as they are.
void Log::Reset() {
    auto& s = State();
    s.errors = 0;
    s.warnings = 0;
    s.recent.clear();
}

void Log::SetConsoleLevel(LogLevel level, bool enabled) {
    State().consoleLevel = level;
    State().consoleEnabled = enabled;
}

LogCapture::LogCapture() { State().captures.push_back(this); }
// Write reaches captures through raw pointers, so a capture must leave the list before its lines
// are gone.
LogCapture::~LogCapture() { std::erase(State().captures, this); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    // Matches the whole line, not a part of it, and in its escaped form.
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == text; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
