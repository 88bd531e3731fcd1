// Code page 1252: conversion to and from Unicode and the code page's own upper and lower case.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

/// The byte a character outside code page 1252 becomes, so that one character stays one byte.
inline constexpr char kCp1252Placeholder = '?';

/// The Unicode code point of a 1252 byte. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
/// 0x90, 0x9D) map to the C1 control of the same value, so all 256 bytes round-trip.
char16_t Cp1252ToUnicode(unsigned char byte);

/// The 1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t codePoint);

/// A 1252 byte string as a QString (one UTF-16 unit per byte).
QString FromCp1252(std::string_view text);

/// A QString as a 1252 byte string: one byte per character (a surrogate pair is one character), a character
/// outside the code page becomes kCp1252Placeholder.
std::string ToCp1252(const QString& text);

/// UTF-8 to and from 1252, through the same tables.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view text);

/// The code page's own case mapping: a-z, the accented letters 0xE0-0xFE (not 0xF7), oe 0x9C/0x8C,
/// s and z caron 0x9A/0x8A and 0x9E/0x8E, y diaeresis 0xFF/0x9F. Sharp s and micro have no capital.
unsigned char ToUpper1252(unsigned char byte);
unsigned char ToLower1252(unsigned char byte);
std::string ToUpper1252(std::string_view text);
std::string ToLower1252(std::string_view text);

} // namespace platform
