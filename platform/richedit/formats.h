// Character and paragraph format records of the rich-text layer, with their masks, in Rich Edit's units.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

/// A colour as the suite stores it: 0x00BBGGRR (red in the low byte).
using ColorRef = std::uint32_t;

/// Builds a ColorRef from its three components.
constexpr ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// Mask bits of CharFormat::mask. The effect bits of CharFormat::effects use the same values for the
// attributes that are on/off (bold ... all caps); kCfeAutoColor and kCfeAutoBackColor share the values of
// their colour masks.
inline constexpr std::uint32_t kCfmBold = 0x00000001;
inline constexpr std::uint32_t kCfmItalic = 0x00000002;
inline constexpr std::uint32_t kCfmUnderline = 0x00000004;
inline constexpr std::uint32_t kCfmStrikeOut = 0x00000008;
inline constexpr std::uint32_t kCfmProtected = 0x00000010;
inline constexpr std::uint32_t kCfmLink = 0x00000020;
inline constexpr std::uint32_t kCfmSmallCaps = 0x00000040;
inline constexpr std::uint32_t kCfmAllCaps = 0x00000080;
inline constexpr std::uint32_t kCfmHidden = 0x00000100;
inline constexpr std::uint32_t kCfmSubscript = 0x00010000;   // together with kCfmSuperscript: one mask
inline constexpr std::uint32_t kCfmSuperscript = 0x00020000; // for the vertical position
inline constexpr std::uint32_t kCfmSpacing = 0x00200000;
inline constexpr std::uint32_t kCfmWeight = 0x00400000;
inline constexpr std::uint32_t kCfmUnderlineType = 0x00800000;
inline constexpr std::uint32_t kCfmLinkProtected = 0x00800000; // shares its bit with kCfmUnderlineType
inline constexpr std::uint32_t kCfmLinkTarget = 0x01000000;    // ours: CharFormat::linkTarget
inline constexpr std::uint32_t kCfmBackColor = 0x04000000;
inline constexpr std::uint32_t kCfmCharSet = 0x08000000;
inline constexpr std::uint32_t kCfmOffset = 0x10000000;
inline constexpr std::uint32_t kCfmFace = 0x20000000;
inline constexpr std::uint32_t kCfmColor = 0x40000000;
inline constexpr std::uint32_t kCfmSize = 0x80000000;
inline constexpr std::uint32_t kCfmSubSuperscript = kCfmSubscript | kCfmSuperscript;
/// Every attribute the records carry.
inline constexpr std::uint32_t kCfmAll = 0xFDE301FF;

inline constexpr std::uint32_t kCfeBold = kCfmBold;
inline constexpr std::uint32_t kCfeItalic = kCfmItalic;
inline constexpr std::uint32_t kCfeUnderline = kCfmUnderline;
inline constexpr std::uint32_t kCfeStrikeOut = kCfmStrikeOut;
inline constexpr std::uint32_t kCfeProtected = kCfmProtected;
inline constexpr std::uint32_t kCfeLink = kCfmLink;
inline constexpr std::uint32_t kCfeSmallCaps = kCfmSmallCaps;
inline constexpr std::uint32_t kCfeAllCaps = kCfmAllCaps;
inline constexpr std::uint32_t kCfeHidden = kCfmHidden;
inline constexpr std::uint32_t kCfeSubscript = kCfmSubscript;
inline constexpr std::uint32_t kCfeSuperscript = kCfmSuperscript;
inline constexpr std::uint32_t kCfeLinkProtected = kCfmLinkProtected;
inline constexpr std::uint32_t kCfeAutoBackColor = kCfmBackColor;
inline constexpr std::uint32_t kCfeAutoColor = kCfmColor;

// Underline types (low nibble of CharFormat::underlineType). The high nibble, when not 0, picks the underline
// colour from kUnderlineColors (1 black, 2 blue, ... 15 dark grey); 0 draws the underline in the text colour.
inline constexpr std::uint8_t kCfuNone = 0;
inline constexpr std::uint8_t kCfuSingle = 1;
inline constexpr std::uint8_t kCfuWord = 2;
inline constexpr std::uint8_t kCfuDouble = 3;
inline constexpr std::uint8_t kCfuDotted = 4;
inline constexpr std::uint8_t kCfuDash = 5;
inline constexpr std::uint8_t kCfuDashDot = 6;
inline constexpr std::uint8_t kCfuDashDotDot = 7;
inline constexpr std::uint8_t kCfuWave = 8;
inline constexpr std::uint8_t kCfuThick = 9;
inline constexpr std::uint8_t kCfuHairline = 10;
inline constexpr std::uint8_t kCfuDoubleWave = 11;
inline constexpr std::uint8_t kCfuHeavyWave = 12;
inline constexpr std::uint8_t kCfuLongDash = 13;

/// The sixteen colours an underline type's high nibble names (index 0 stands for the text colour).
inline constexpr std::array<ColorRef, 16> kUnderlineColors = {
    Rgb(0, 0, 0),     Rgb(0, 0, 0),     Rgb(0, 0, 255),     Rgb(0, 255, 255),   Rgb(0, 255, 0),   Rgb(255, 0, 255),
    Rgb(255, 0, 0),   Rgb(255, 255, 0), Rgb(255, 255, 255), Rgb(0, 0, 128),     Rgb(0, 128, 128), Rgb(0, 128, 0),
    Rgb(128, 0, 128), Rgb(128, 0, 0),   Rgb(128, 128, 0),   Rgb(128, 128, 128),
};

// Character sets of CharFormat::charSet (the font's script), as fonts and RTF files name them.
inline constexpr std::uint8_t kAnsiCharSet = 0;
inline constexpr std::uint8_t kDefaultCharSet = 1;
inline constexpr std::uint8_t kSymbolCharSet = 2;

/// A character format: which attributes are meant (mask) and their values. Sizes, spacing and offset are in
/// twips (1/20 point); colours are ColorRef; the face name is 1252 text of at most 31 characters.
/// A record read from a range has in its mask only the attributes that are the same over the whole range.
struct CharFormat {
    std::uint32_t mask = 0;
    std::uint32_t effects = 0;
    int height = 240; ///< font size in twips (240 = 12 pt)
    int offset = 0;   ///< baseline offset in twips, positive raises
    ColorRef textColor = 0;
    std::uint8_t charSet = kAnsiCharSet;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName; ///< 1252
    int weight = 400;     ///< 400 normal, 700 bold
    int spacing = 0;      ///< extra space between letters, twips
    ColorRef backColor = 0;
    std::uint8_t underlineType = kCfuNone;
    std::string linkTarget; ///< ours: the address of a link read from a HYPERLINK field (1252), else empty

    bool operator==(const CharFormat&) const = default;
};

// Mask bits of ParaFormat::mask.
inline constexpr std::uint32_t kPfmStartIndent = 0x00000001;
inline constexpr std::uint32_t kPfmRightIndent = 0x00000002;
inline constexpr std::uint32_t kPfmOffset = 0x00000004;
inline constexpr std::uint32_t kPfmAlignment = 0x00000008;
inline constexpr std::uint32_t kPfmTabStops = 0x00000010;
inline constexpr std::uint32_t kPfmNumbering = 0x00000020;
inline constexpr std::uint32_t kPfmSpaceBefore = 0x00000040;
inline constexpr std::uint32_t kPfmSpaceAfter = 0x00000080;
inline constexpr std::uint32_t kPfmLineSpacing = 0x00000100;
inline constexpr std::uint32_t kPfmNumberingStyle = 0x00002000;
inline constexpr std::uint32_t kPfmNumberingTab = 0x00004000;
inline constexpr std::uint32_t kPfmNumberingStart = 0x00008000;
inline constexpr std::uint32_t kPfmOffsetIndent = 0x80000000; ///< startIndent is added to the current indent
inline constexpr std::uint32_t kPfmAll = 0x0000E1FF;

inline constexpr int kPfaLeft = 1;
inline constexpr int kPfaRight = 2;
inline constexpr int kPfaCenter = 3;
inline constexpr int kPfaJustify = 4;

inline constexpr int kPfnNone = 0;
inline constexpr int kPfnBullet = 1;
inline constexpr int kPfnArabic = 2;
inline constexpr int kPfnLcLetter = 3;
inline constexpr int kPfnUcLetter = 4;
inline constexpr int kPfnLcRoman = 5;
inline constexpr int kPfnUcRoman = 6;

inline constexpr int kPfnsParen = 0x000;    ///< 1)
inline constexpr int kPfnsParens = 0x100;   ///< (1)
inline constexpr int kPfnsPeriod = 0x200;   ///< 1.
inline constexpr int kPfnsPlain = 0x300;    ///< 1
inline constexpr int kPfnsNoNumber = 0x400; ///< the number is not shown

/// Line-spacing rules of ParaFormat::lineSpacingRule.
inline constexpr int kLineSpacingSingle = 0;
inline constexpr int kLineSpacingOneAndHalf = 1;
inline constexpr int kLineSpacingDouble = 2;
inline constexpr int kLineSpacingAtLeast = 3;    ///< lineSpacing twips at least
inline constexpr int kLineSpacingExactly = 4;    ///< exactly lineSpacing twips
inline constexpr int kLineSpacingTwentieths = 5; ///< lineSpacing / 20 lines (20 single, 40 double)

inline constexpr int kMaxTabStops = 32;

// Tab kinds, in the top byte of an entry of ParaFormat::tabs (the low 24 bits are the position in twips).
inline constexpr int kTabLeft = 0;
inline constexpr int kTabCenter = 1;
inline constexpr int kTabRight = 2;
inline constexpr int kTabDecimal = 3;

/// A paragraph format: which attributes are meant (mask) and their values, in twips. The first line starts at
/// startIndent; the following lines at startIndent + offset (a negative offset makes a hanging first line).
/// A record read from a range has in its mask only the attributes that are the same in all its paragraphs.
struct ParaFormat {
    std::uint32_t mask = 0;
    int numbering = kPfnNone;
    int startIndent = 0;
    int rightIndent = 0;
    int offset = 0;
    int alignment = kPfaLeft;
    int tabCount = 0;
    std::array<int, kMaxTabStops> tabs{};
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    int lineSpacingRule = kLineSpacingSingle;
    int numberingStart = 1;
    int numberingStyle = kPfnsPeriod;
    int numberingTab = 0;

    bool operator==(const ParaFormat&) const = default;
};

/// The attributes of a format that its mask names, for comparisons in tests and callers: two records are
/// equivalent when the same attributes are meant and those attributes have the same values.
CharFormat MaskedOnly(const CharFormat& format);
ParaFormat MaskedOnly(const ParaFormat& format);

} // namespace platform
