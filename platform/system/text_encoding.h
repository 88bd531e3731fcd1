// Plain-text files: the one decoder that tells UTF-8 (with or without its byte-order mark), UTF-16 and code
// page 1252 apart, and the encoder of the text files the suite writes.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Cp1252 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

/// True when the bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, no
/// code point above U+10FFFF, nothing cut off at the end.
bool IsValidUtf8(std::string_view bytes);

/// Decodes the bytes of a plain-text file. A byte-order mark decides (UTF-8, UTF-16 little or big endian) and
/// is dropped; without one, well-formed UTF-8 is read as UTF-8 and anything else as code page 1252, the
/// encoding of the suite's older files. Pure ASCII reads the same either way and is reported as UTF-8.
DecodedText DecodeTextBytes(std::string_view bytes);

/// A text as the suite writes text files: UTF-8 without byte-order mark, lines ending in LF. Paragraph and line
/// ends of the text (CR, CR LF, LF, the vertical tab of a line break) all become one LF.
std::string EncodeTextFileUtf8(const QString& text);

} // namespace platform
