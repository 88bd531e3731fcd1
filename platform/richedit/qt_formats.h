// Internal: how CharFormat and ParaFormat live in Qt's text formats (exact values kept as properties).
#pragma once

#include "platform/richedit/formats.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace platform::richedit_detail {

// Properties of ours in Qt's formats: the exact record values, so reading a format gives back what was set.
// The visible Qt attributes (font, colours, margins) are derived from them.
enum Property : int {
    kPropOurs = QTextFormat::UserProperty + 1, // bool: the char format carries our record
    kPropEffects,
    kPropHeight,
    kPropOffset,
    kPropTextColor,
    kPropCharSet,
    kPropPitch,
    kPropFace,
    kPropWeight,
    kPropSpacing,
    kPropBackColor,
    kPropUnderlineType,
    kPropLinkTarget,
    kPropParaOurs = QTextFormat::UserProperty + 40, // bool: the block format carries our record
    kPropNumbering,
    kPropStartIndent,
    kPropRightIndent,
    kPropParaOffset,
    kPropAlignment,
    kPropTabs,
    kPropSpaceBefore,
    kPropSpaceAfter,
    kPropLineSpacing,
    kPropLineSpacingRule,
    kPropNumberingStart,
    kPropNumberingStyle,
    kPropNumberingTab,
    kPropListOverride = QTextFormat::UserProperty + 60, // int on list formats: the file's list (\ls) it came from
    kPropListLevel,                                     // int on list formats: its level in that list (\ilvl)
    kPropListBullet,                                    // int on list formats: the bullet character
    kPropParaShading,                                   // int ColorRef on block formats: the paragraph's shading
    kPropPageBreakBefore,                               // bool on block formats: a page break before it
    kPropNoteRtf,                                       // QByteArray on char formats: a note's body as written
    kPropNoteNumbered,                                  // bool on char formats: the text is the note's number
    kPropTableGrid,                                     // QVariantList on table formats: column edges, twips
    kPropCellShading,                                   // int ColorRef on cell formats: the cell's shading
    kPropObjectKind = QTextFormat::UserProperty + 80,   // int ObjectKind on image formats
    kPropObjectRtf,                                     // QByteArray: a picture or object group kept as written
    kPropObjectData,                                    // QByteArray: the picture's original file bytes
    kPropObjectFormat,                                  // QByteArray: "png", "jpeg" or "bmp"
    kPropObjectGoalW,                                   // int twips
    kPropObjectGoalH,                                   // int twips
};

/// Dynamic property of a QTextDocument: the headers and footers of the file it was read from, as written.
inline constexpr const char* kDocumentKeptGroups = "tellaroKeptGroups";

/// A paragraph's shading (shown as its background) and a page break before it, kept for saving.
void SetParagraphShading(QTextBlockFormat& format, int colorRef);
void SetPageBreakBefore(QTextBlockFormat& format, bool on);

enum class ObjectKind { Picture = 1, KeptObject = 2 };

/// Twips to layout pixels (96 per inch) and back.
inline double TwipsToPixels(int twips) {
    return twips / 15.0;
}
inline int PixelsToTwips(double px) {
    return static_cast<int>(px * 15.0 + (px >= 0 ? 0.5 : -0.5));
}

/// How many distinct face names that are not installed are shown in their own name, process-wide; text in a further
/// one shows in the document's font (its record keeps the name). Installed families are always shown.
inline constexpr int kMaxShownUninstalledFaces = 128;
/// Forgets the faces shown so far (for tests).
void ResetShownFaces();

/// The complete record of a Qt char format (mask kCfmAll). Formats that do not carry our record (text pasted
/// from elsewhere) are read from their Qt attributes.
CharFormat CharFormatFromQt(const QTextCharFormat& format);

/// The Qt char format that shows a complete record.
QTextCharFormat CharFormatToQt(const CharFormat& full);

/// base with the attributes that change's mask names taken from change.
/// Draws an underline of this type (low nibble) in its colour (high nibble; 0 keeps the text colour).
void SetUnderlineLook(QTextCharFormat& format, std::uint8_t underlineType);
CharFormat MergeCharFormat(const CharFormat& base, const CharFormat& change);

/// Clears from mask the attributes in which a and b differ.
std::uint32_t SameCharAttributes(const CharFormat& a, const CharFormat& b, std::uint32_t mask);

ParaFormat ParaFormatFromQt(const QTextBlockFormat& format);
/// Writes a complete record into a block format (keeping the format's other properties, such as its list).
void ParaFormatToQt(const ParaFormat& full, QTextBlockFormat& format);
ParaFormat MergeParaFormat(const ParaFormat& base, const ParaFormat& change);
std::uint32_t SameParaAttributes(const ParaFormat& a, const ParaFormat& b, std::uint32_t mask);

} // namespace platform::richedit_detail
