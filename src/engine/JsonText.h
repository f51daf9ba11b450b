#pragma once
// JSON text written straight from values, exactly as Json::dump() prints the same document (compact, numbers
// and strings as the library prints them), without building the document: stored forms written at every save.
#include <string>
#include <string_view>

namespace engine {

// A JSON string literal as dump() writes one for valid UTF-8: quote, backslash and control characters
// escaped, everything else as it is.
void AppendJsonString(std::string& out, std::string_view text);

class JsonText {
public:
    explicit JsonText(std::string& out) : _out(out) {}

    JsonText& BeginObject() { return Open('{'); }
    JsonText& EndObject() { return Close('}'); }
    JsonText& BeginArray() { return Open('['); }
    JsonText& EndArray() { return Close(']'); }
    // A member's name; its value follows.
    JsonText& Key(std::string_view name);
    JsonText& Value(double number);
    JsonText& Value(int number);
    JsonText& Value(bool flag);
    JsonText& Value(std::string_view text);
    JsonText& Value(const char* text) { return Value(std::string_view(text)); }
    template <class T>
    JsonText& Member(std::string_view name, const T& value) {
        Key(name);
        return Value(value);
    }

    // A number that is not finite was written (as null, as dump() writes it): the text cannot be read back.
    bool WroteNonFinite() const { return _nonFinite; }

private:
    JsonText& Open(char bracket);
    JsonText& Close(char bracket);
    void Separate() {
        if (_comma) _out += ',';
        _comma = true;
    }

    std::string& _out;
    bool _comma = false;  // a value stands before the next one at this level
    bool _nonFinite = false;
};

}  // namespace engine
