#include "engine/Json.h"

#include <cstddef>
#include <vector>

namespace engine {
namespace {

// Builds the document like the library's own reader, but keeps the first error instead of throwing.
class DomReader {
public:
    explicit DomReader(Json& root) : _root(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(v); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(v)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& k) {
        _key = k;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        _error = ex.what();
        return false;
    }

    const std::string& Error() const { return _error; }

private:
    Json* Place(Json value) {
        if (_stack.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Json& top = *_stack.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        top[_key] = std::move(value);
        return &top[_key];
    }
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json value) {
        _stack.push_back(Place(std::move(value)));
        return true;
    }
    bool Close() {
        _stack.pop_back();
        return true;
    }

    Json& _root;
    std::vector<Json*> _stack;
    std::string _key;
    std::string _error;
};

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    Json result;
    DomReader reader(result);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, true);
    if (!ok) {
        error = reader.Error().empty() ? "not valid JSON" : reader.Error();
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace engine
