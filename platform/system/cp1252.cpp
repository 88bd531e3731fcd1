// Code page 1252 tables: the 0x80-0x9F block and the case mapping.
#include "platform/system/cp1252.h"

#include <array>

namespace platform {
namespace {

// 0x80-0x9F; undefined positions keep their own value (C1 controls) so every byte round-trips.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t Cp1252ToUnicode(unsigned char byte) {
    // Only this block differs from Latin-1; all other bytes equal their Unicode value. Byte 0x80
    // gives entry 0, U+20AC.
    if (byte >= 0x80 && byte <= 0x9F) return kHighBlock[byte - 0x80];
    return byte;
}

// The inverse of Cp1252ToUnicode, or -1 when the code page lacks the character. U+2122 is entry 25
// of the table and so gives 0x80 + 25 = 0x99.
int UnicodeToCp1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
    for (size_t i = 0; i < kHighBlock.size(); ++i) {
        if (kHighBlock[i] == codePoint) return static_cast<int>(0x80 + i);
    }
    return -1;
}

QString FromCp1252(std::string_view text) {
    QString out;
    // Each byte becomes exactly one UTF-16 unit, since no table value lies above 0xFFFF; the size
    // is therefore known beforehand.
    out.resize(static_cast<int>(text.size()));
    QChar* data = out.data();
    for (size_t i = 0; i < text.size(); ++i)
        data[i] = QChar(Cp1252ToUnicode(static_cast<unsigned char>(text[i])));
    return out;
}

std::string ToCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        char32_t cp = text.at(i).unicode();
        // Both halves must be present to count as one character. A lone surrogate goes on to
        // UnicodeToCp1252, which returns -1, and becomes a placeholder of its own.
        if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i; // a character outside the BMP is one character, one placeholder byte
            out.push_back(kCp1252Placeholder);
            continue;
        }
        const int b = UnicodeToCp1252(cp);
        out.push_back(b < 0 ? kCp1252Placeholder : static_cast<char>(b));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    return ToCp1252(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
}

std::string Cp1252ToUtf8(std::string_view text) {
    // The result can be longer than the input: byte 0x80 becomes the three bytes E2 82 AC.
    const QByteArray bytes = FromCp1252(text).toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

unsigned char ToUpper1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    // 0xF7 is the division sign; subtracting 0x20 would turn it into 0xD7, the multiplication
    // sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    // 0xFF lies outside the range above because 0xFF - 0x20 is 0xDF, the sharp s; its capital sits
    // in the high block at 0x9F.
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

unsigned char ToLower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    // Mirrors ToUpper1252, leaving out 0xD7, the multiplication sign. The range ends at 0xDE, so
    // the sharp s at 0xDF stays unchanged in both directions.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

// Maps byte for byte, so the length and all positions stay the same as in the input.
std::string ToUpper1252(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(ToUpper1252(static_cast<unsigned char>(c)));
    return out;
}

std::string ToLower1252(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(ToLower1252(static_cast<unsigned char>(c)));
    return out;
}

} // namespace platform
