#pragma once
// Application focus: the desktop window's focus, or what tests and the runner say.
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Event.h"

namespace engine {

class Application {
public:
    static bool HasFocus() { return _focused; }
    // Raises FocusChangedEvent only when the focus really changes.
    static void SetFocus(bool focused) {
        if (_focused == focused) return;
        _focused = focused;
        FocusChangedEvent().Raise(focused);
    }
    static Event<bool>& FocusChangedEvent() {
        static Event<bool> e;
        return e;
    }
    // The device's language as a lower-case code ("ru", "en"): what tests set, else the locale variables.
    static std::string SystemLanguage() {
        if (_systemLanguage) return *_systemLanguage;
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            if (!value || !*value) continue;
            std::string code;
            for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
                code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            if (code.empty() || code == "c" || code == "posix") return "en";
            return code;
        }
        return "en";
    }
    static void SetSystemLanguage(std::optional<std::string> code) { _systemLanguage = std::move(code); }
    static void Reset() {
        _focused = true;
        _systemLanguage.reset();
        FocusChangedEvent().Clear();
    }

private:
    static inline bool _focused = true;
    static inline std::optional<std::string> _systemLanguage;
};

}  // namespace engine
