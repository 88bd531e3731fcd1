// Helpers of the language tests: words in code page 1252 from UTF-8 sources.
#pragma once

#include "platform/system/cp1252.h"

#include <string>

inline std::string W(const char* utf8) {
    return platform::Utf8ToCp1252(utf8);
}
inline std::string U(const std::string& cp1252) {
    return platform::Cp1252ToUtf8(cp1252);
}
