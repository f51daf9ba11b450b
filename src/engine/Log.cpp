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
        s.logger = spdlog::stderr_color_st("marauders");
        s.logger->set_pattern("[%l] %v");
        s.logger->set_level(spdlog::level::info);
    }
    return *s.logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (level == LogLevel::Error) ++s.errors;
    if (level == LogLevel::Warning) ++s.warnings;
    s.recent.push_back(LogLine{level, std::string(text)});
    if (s.recent.size() > KEEP_LINES) s.recent.pop_front();
    for (auto* capture : s.captures) capture->_lines.push_back(LogLine{level, std::string(text)});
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
    return std::vector<LogLine>(r.end() - static_cast<std::ptrdiff_t>(n), r.end());
}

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
LogCapture::~LogCapture() { std::erase(State().captures, this); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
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
