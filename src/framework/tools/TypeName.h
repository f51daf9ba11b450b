#pragma once
// Readable class names for log lines and pool holders ("UnitView", not a mangled name).
#include <string>
#include <typeinfo>

namespace framework {

std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace framework
