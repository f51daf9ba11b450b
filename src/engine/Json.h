#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/JsonFwd.h"

// The library's reader and writer for our document type are compiled once, in JsonTemplates.cpp: left
// implicit, every unit that reads or writes text compiles its own copy at -O3 and the linker keeps one.
namespace engine::json_templates {
using StringInput = nlohmann::detail::iterator_input_adapter<std::string::const_iterator>;
using CharInput = nlohmann::detail::iterator_input_adapter<const char*>;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;
using DomFilter = nlohmann::detail::json_sax_dom_callback_parser<Json>;
}  // namespace engine::json_templates

#define MARAUDERS_JSON_TEMPLATES(EXTERN)                                                                        \
    EXTERN template class nlohmann::detail::serializer<engine::Json>;                                          \
    EXTERN template class nlohmann::detail::json_sax_dom_parser<engine::Json>;                                 \
    EXTERN template class nlohmann::detail::json_sax_dom_callback_parser<engine::Json>;                        \
    EXTERN template class nlohmann::detail::lexer<engine::Json, engine::json_templates::StringInput>;          \
    EXTERN template class nlohmann::detail::lexer<engine::Json, engine::json_templates::CharInput>;            \
    EXTERN template class nlohmann::detail::parser<engine::Json, engine::json_templates::StringInput>;         \
    EXTERN template class nlohmann::detail::parser<engine::Json, engine::json_templates::CharInput>;           \
    EXTERN template bool nlohmann::detail::parser<engine::Json, engine::json_templates::StringInput>::         \
        sax_parse_internal(engine::json_templates::DomBuilder*);                                               \
    EXTERN template bool nlohmann::detail::parser<engine::Json, engine::json_templates::StringInput>::         \
        sax_parse_internal(engine::json_templates::DomFilter*);                                                \
    EXTERN template bool nlohmann::detail::parser<engine::Json, engine::json_templates::CharInput>::           \
        sax_parse_internal(engine::json_templates::DomBuilder*);                                               \
    EXTERN template bool nlohmann::detail::parser<engine::Json, engine::json_templates::CharInput>::           \
        sax_parse_internal(engine::json_templates::DomFilter*);                                                \
    EXTERN template void nlohmann::detail::dtoa_impl::grisu2<double>(char*, int&, int&, double);

MARAUDERS_JSON_TEMPLATES(extern)

namespace engine {
// The byte at which text opens its (MAX_JSON_DEPTH + 1)-th nested array or object, or none. Strings are
// skipped, so brackets inside them do not count.
std::optional<std::size_t> FindTooDeep(std::string_view text);

// The document, or none with error set to where and why the text is not JSON (or nested too deep to read).
std::optional<Json> ParseJson(std::string_view text, std::string& error);

// The same, writing into out only on success.
bool ParseJson(std::string_view text, Json& out, std::string& error);

// One line of JSON that never throws: a text that is not valid UTF-8 is written with U+FFFD in place of
// its bad bytes (dumps show stored texts, and a bad byte must not stop them).
std::string DumpJson(const Json& json);
}  // namespace engine
