// Plain-text files: telling UTF-8, UTF-16 and code page 1252 apart, and writing UTF-8 with LF.
#include "platform/system/text_encoding.h"

#include "platform/system/cp1252.h"

namespace platform {
namespace {

// The length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

QString DecodeUtf16(std::string_view bytes, bool littleEndian) {
    QString out;
    out.reserve(static_cast<int>(bytes.size() / 2));
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        out.append(QChar(static_cast<char16_t>(littleEndian ? (b << 8) | a : (a << 8) | b)));
    }
    return out;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int length = SequenceLength(lead);
        if (length == 0 || i + static_cast<size_t>(length) > n) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Overlong three- and four-byte forms, UTF-16 surrogates, and code points past U+10FFFF.
        if (lead == 0xE0 && second < 0xA0) return false;
        if (lead == 0xED && second > 0x9F) return false;
        if (lead == 0xF0 && second < 0x90) return false;
        if (lead == 0xF4 && second > 0x8F) return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

DecodedText DecodeTextBytes(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        const std::string_view rest = bytes.substr(3);
        // A mark in front of bytes that are not UTF-8 after all: the bytes still say more than the mark.
        if (IsValidUtf8(rest))
            return {QString::fromUtf8(rest.data(), static_cast<int>(rest.size())), TextEncoding::Utf8WithBom};
        return {FromCp1252(rest), TextEncoding::Cp1252};
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") return {DecodeUtf16(bytes.substr(2), true), TextEncoding::Utf16LE};
    if (bytes.substr(0, 2) == "\xFE\xFF") return {DecodeUtf16(bytes.substr(2), false), TextEncoding::Utf16BE};
    if (IsValidUtf8(bytes))
        return {QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())), TextEncoding::Utf8};
    return {FromCp1252(bytes), TextEncoding::Cp1252};
}

std::string EncodeTextFileUtf8(const QString& text) {
    QString lines;
    lines.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            lines.append(QLatin1Char('\n'));
        } else if (c.unicode() == 0x0B || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            lines.append(QLatin1Char('\n'));
        } else {
            lines.append(c);
        }
    }
    const QByteArray utf8 = lines.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

} // namespace platform
