#pragma once
// A member that a copied component gets fresh: events, tween handles and other runtime links.
#include <utility>

namespace engine {

template <class T>
class NotCopied {
public:
    NotCopied() = default;
    NotCopied(const NotCopied&) : _value() {}
    NotCopied& operator=(const NotCopied&) { return *this; }

    T& operator*() { return _value; }
    const T& operator*() const { return _value; }
    T* operator->() { return &_value; }
    const T* operator->() const { return &_value; }
    T& get() { return _value; }
    const T& get() const { return _value; }

private:
    T _value{};
};

}  // namespace engine
