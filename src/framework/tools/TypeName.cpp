/*
 * Turns a type's mangled name into a short one for display, falling back to the raw name when
 * demangling fails.
 */
#include "framework/tools/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace framework {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Removed whole first, because the space inside it would otherwise end a word and leave
    // "(anonymous" in the result.
    for (std::size_t at; (at = name.find("(anonymous namespace)::")) != std::string::npos;)
        name.erase(at, 23);
    // Without namespaces; template arguments keep theirs stripped too.
    std::string out;
    // Holds the identifier being read; a colon discards it as a qualifier: "game::Box<ui::Item*>"
    // becomes "Box<Item*>".
    std::string word;
    for (char c : name) {
        if (c == ':') {
            word.clear();
            continue;
        }
        if (c == '<' || c == '>' || c == ',' || c == ' ' || c == '*' || c == '&') {
            out += word;
            out += c;
            word.clear();
            continue;
        }
        word += c;
    }
    return out + word;
}

}  // namespace framework
