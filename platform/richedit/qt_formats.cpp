// Character and paragraph records to and from Qt's text formats.
#include "platform/richedit/qt_formats.h"

#include "platform/system/cp1252.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTextOption>

#include <algorithm>
#include <cstring>

namespace platform {

// Converts character and paragraph records to Qt text formats and back, and merges and compares
// them by mask. Writing stores the record's values as custom properties beside the Qt attributes
// that draw them; reading trusts those properties when the marker is present and otherwise
// estimates a record from what Qt shows. Values with no exact Qt counterpart therefore survive the
// round trip. Merging copies just the attributes the change names, and comparing narrows a mask to
// those on which two records agree. The list of font faces allowed to show is shared by all
// conversions and guarded by a mutex.
CharFormat MaskedOnly(const CharFormat& f) {
    // Attributes that are not named stay at their defaults, so plain equality ignores them:
    // heights 240 and 480 without kCfmSize both come out as 240.
    CharFormat out;
    out.mask = f.mask;
    // The on/off effects share their bit values with the mask, so one AND is enough. The automatic
    // colour flags are handled with their colours below.
    out.effects = f.effects & f.mask & ~(kCfmColor | kCfmBackColor);
    if (f.mask & kCfmColor) {
        out.effects |= f.effects & kCfeAutoColor;
        out.textColor = f.textColor;
    }
    if (f.mask & kCfmBackColor) {
        out.effects |= f.effects & kCfeAutoBackColor;
        out.backColor = f.backColor;
    }
    if (f.mask & kCfmSize) out.height = f.height;
    if (f.mask & kCfmOffset) out.offset = f.offset;
    if (f.mask & kCfmCharSet) out.charSet = f.charSet;
    if (f.mask & kCfmFace) {
        out.faceName = f.faceName;
        out.pitchAndFamily = f.pitchAndFamily;
    }
    if (f.mask & kCfmWeight) out.weight = f.weight;
    if (f.mask & kCfmSpacing) out.spacing = f.spacing;
    if (f.mask & kCfmUnderlineType) out.underlineType = f.underlineType;
    if (f.mask & kCfmLinkTarget) out.linkTarget = f.linkTarget;
    return out;
}

// Works like the character version: values outside the mask fall back to the defaults of a fresh
// record.
ParaFormat MaskedOnly(const ParaFormat& f) {
    ParaFormat out;
    out.mask = f.mask;
    if (f.mask & kPfmNumbering) out.numbering = f.numbering;
    if (f.mask & kPfmStartIndent) out.startIndent = f.startIndent;
    if (f.mask & kPfmRightIndent) out.rightIndent = f.rightIndent;
    if (f.mask & kPfmOffset) out.offset = f.offset;
    if (f.mask & kPfmAlignment) out.alignment = f.alignment;
    if (f.mask & kPfmTabStops) {
        out.tabCount = f.tabCount;
        // Entries past tabCount stay 0, so leftovers in unused slots cannot make equivalent
        // records differ.
        for (int i = 0; i < f.tabCount && i < kMaxTabStops; ++i)
            out.tabs[i] = f.tabs[i];
    }
    if (f.mask & kPfmSpaceBefore) out.spaceBefore = f.spaceBefore;
    if (f.mask & kPfmSpaceAfter) out.spaceAfter = f.spaceAfter;
    // The meaning of lineSpacing depends on the rule, so one mask bit carries both.
    if (f.mask & kPfmLineSpacing) {
        out.lineSpacing = f.lineSpacing;
        out.lineSpacingRule = f.lineSpacingRule;
    }
    if (f.mask & kPfmNumberingStart) out.numberingStart = f.numberingStart;
    if (f.mask & kPfmNumberingStyle) out.numberingStyle = f.numberingStyle;
    if (f.mask & kPfmNumberingTab) out.numberingTab = f.numberingTab;
    return out;
}

} // namespace platform

namespace platform::richedit_detail {
namespace {

// The on/off attributes that a mask bit and an effect bit of the same value stand for.
constexpr std::uint32_t kToggleBits = kCfmBold | kCfmItalic | kCfmUnderline | kCfmStrikeOut | kCfmProtected | kCfmLink |
                                      kCfmSmallCaps | kCfmAllCaps | kCfmHidden | kCfeLinkProtected;

// Qt's drawing of each underline type (low nibble).
constexpr QTextCharFormat::UnderlineStyle kUnderlineStyles[16] = {
    QTextCharFormat::SingleUnderline, // 0: plain underline effect
    QTextCharFormat::SingleUnderline, // single
    QTextCharFormat::SingleUnderline, // words
    QTextCharFormat::SingleUnderline, // double (Qt draws one line)
    QTextCharFormat::DotLine,         // dotted
    QTextCharFormat::DashUnderline,   // dash
    QTextCharFormat::DashDotLine,     // dash dot
    QTextCharFormat::DashDotDotLine,  // dash dot dot
    QTextCharFormat::WaveUnderline,   // wave
    QTextCharFormat::SingleUnderline, // thick
    QTextCharFormat::SingleUnderline, // hairline
    QTextCharFormat::WaveUnderline,   // double wave
    QTextCharFormat::WaveUnderline,   // heavy wave
    QTextCharFormat::DashUnderline,   // long dash
    QTextCharFormat::SingleUnderline, // 14, 15: not defined, drawn single
    QTextCharFormat::SingleUnderline,
};

QColor ToQColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
// Alpha is dropped, as a ColorRef has no room for it.
ColorRef FromQColor(const QColor& c) {
    return Rgb(c.red(), c.green(), c.blue());
}

// Separates a property that is missing from one stored as 0, which matters where the default is
// not 0, as for the alignment or the first number.
int IntProperty(const QTextFormat& f, int id, int fallback) {
    const QVariant v = f.property(id);
    return v.isValid() ? v.toInt() : fallback;
}

// The face names shown as named: the families installed on this computer, and the first
// kMaxShownUninstalledFaces names that are not. Each family Qt is asked to show that it does not have costs a
// font match, and each one adds engines to Qt's font cache, which walks all its engines whenever it adds one: a
// document naming a hundred thousand fonts kept the program busy for minutes. Text in a further face that is not
// installed shows in the document's font, as it would when its name is unknown; its record keeps the name, so it
// is saved as it was read.
struct ShownFaces {
    // Guards the three members below. It is held through a whole check and insert, so two threads
    // cannot both take the last free place.
    QMutex lock;
    // Needed beside the set, because an empty set alone could not tell "not read yet" from "no
    // families found".
    bool installedKnown = false;
    QSet<QString> installed; // lower case
    QSet<QString> admitted;  // lower case, at most kMaxShownUninstalledFaces
};

// The static is built on first use, which the language makes thread-safe, and lives until the
// program ends.
ShownFaces& Faces() {
    static ShownFaces faces;
    return faces;
}

// Asking has an effect: a face that is not installed takes one of the limited places when it is
// first asked for, and keeps it until ResetShownFaces.
bool ShowsFace(const QString& name) {
    // Without a GUI application there is no font database and nothing is laid out.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    ShownFaces& faces = Faces();
    QMutexLocker hold(&faces.lock);
    // Lower case makes "Arial" and "ARIAL" one face, so spelling variants do not use up places.
    const QString key = name.toLower();
    if (faces.admitted.contains(key)) return true;
    if (!faces.installedKnown) {
        for (const QString& family : QFontDatabase().families())
            faces.installed.insert(family.toLower());
        faces.installedKnown = true;
    }
    // Installed faces are tested before the limit, so they show even when it is reached and never
    // take a place.
    if (faces.installed.contains(key)) return true;
    if (faces.admitted.size() >= kMaxShownUninstalledFaces) return false;
    faces.admitted.insert(key);
    return true;
}

} // namespace

// The next ShowsFace that needs the family list reads it again. The flag must be cleared together
// with the set, or the empty set would pass for a computer without fonts. Formats already built
// keep the family they were given.
void ResetShownFaces() {
    ShownFaces& faces = Faces();
    QMutexLocker hold(&faces.lock);
    faces.installedKnown = false;
    faces.installed.clear();
    faces.admitted.clear();
}

// Both routes return a record with every mask bit set, since a single format has one value for
// each attribute.
CharFormat CharFormatFromQt(const QTextCharFormat& f) {
    CharFormat out;
    out.mask = kCfmAll;
    // For a marked format the visible attributes are ignored, because they may differ from the
    // record: a link shows blue and hidden text shows at one pixel, while the properties keep the
    // real colour and size.
    if (f.boolProperty(kPropOurs)) {
        out.effects = static_cast<std::uint32_t>(f.intProperty(kPropEffects));
        out.height = f.intProperty(kPropHeight);
        out.offset = f.intProperty(kPropOffset);
        out.textColor = static_cast<ColorRef>(f.intProperty(kPropTextColor));
        out.charSet = static_cast<std::uint8_t>(f.intProperty(kPropCharSet));
        out.pitchAndFamily = static_cast<std::uint8_t>(f.intProperty(kPropPitch));
        out.faceName = ToCp1252(f.stringProperty(kPropFace));
        out.weight = f.intProperty(kPropWeight);
        out.spacing = f.intProperty(kPropSpacing);
        out.backColor = static_cast<ColorRef>(f.intProperty(kPropBackColor));
        out.underlineType = static_cast<std::uint8_t>(f.intProperty(kPropUnderlineType));
        if (f.hasProperty(kPropLinkTarget)) out.linkTarget = ToCp1252(f.stringProperty(kPropLinkTarget));
        return out;
    }
    // A format from outside (pasted HTML, Qt defaults): read what Qt shows.
    std::uint32_t e = 0;
    // A format without a weight counts as normal. From DemiBold up the text is bold, and the
    // record then gets weight 700, not Qt's own value.
    const int w = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : QFont::Normal;
    if (w >= QFont::DemiBold) e |= kCfeBold;
    if (f.fontItalic()) e |= kCfeItalic;
    // Testing the style as well catches wavy, dotted and dashed underlines.
    if (f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline) e |= kCfeUnderline;
    if (f.fontStrikeOut()) e |= kCfeStrikeOut;
    if (f.isAnchor()) e |= kCfeLink;
    if (f.fontCapitalization() == QFont::AllUppercase) e |= kCfeAllCaps;
    if (f.fontCapitalization() == QFont::SmallCaps) e |= kCfeSmallCaps;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) e |= kCfeSuperscript;
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) e |= kCfeSubscript;
    // Without a usable brush the colour is automatic and textColor keeps its default of 0.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        out.textColor = FromQColor(f.foreground().color());
    else
        e |= kCfeAutoColor;
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        out.backColor = FromQColor(f.background().color());
    else
        e |= kCfeAutoBackColor;
    out.effects = e;
    out.weight = (e & kCfeBold) ? 700 : 400;
    // Points become twips with rounding: 8.33 pt gives 166.6, stored as 167. A format without a
    // point size keeps the default of 240.
    if (f.hasProperty(QTextFormat::FontPointSize)) out.height = static_cast<int>(f.fontPointSize() * 20 + 0.5);
    // The cut follows the conversion, so the limit of 31 counts 1252 characters.
    if (f.hasProperty(QTextFormat::FontFamily)) out.faceName = ToCp1252(f.fontFamily()).substr(0, 31);
    if (e & kCfeUnderline)
        out.underlineType = f.underlineStyle() == QTextCharFormat::WaveUnderline ? kCfuWave : kCfuSingle;
    if (f.isAnchor() && !f.anchorHref().isEmpty()) out.linkTarget = ToCp1252(f.anchorHref());
    return out;
}

// The mask is neither read nor stored, so the caller must pass a record whose values are all
// meant. The first half stores the record; the second sets what is drawn.
QTextCharFormat CharFormatToQt(const CharFormat& c) {
    QTextCharFormat f;
    f.setProperty(kPropOurs, true);
    f.setProperty(kPropEffects, static_cast<int>(c.effects));
    f.setProperty(kPropHeight, c.height);
    f.setProperty(kPropOffset, c.offset);
    f.setProperty(kPropTextColor, static_cast<int>(c.textColor));
    f.setProperty(kPropCharSet, static_cast<int>(c.charSet));
    f.setProperty(kPropPitch, static_cast<int>(c.pitchAndFamily));
    f.setProperty(kPropFace, FromCp1252(c.faceName));
    f.setProperty(kPropWeight, c.weight);
    f.setProperty(kPropSpacing, c.spacing);
    f.setProperty(kPropBackColor, static_cast<int>(c.backColor));
    f.setProperty(kPropUnderlineType, static_cast<int>(c.underlineType));
    // An absent property reads back as an empty target.
    if (!c.linkTarget.empty()) f.setProperty(kPropLinkTarget, FromCp1252(c.linkTarget));

    // What shows.
    if (!c.faceName.empty()) {
        const QString face = FromCp1252(c.faceName);
        // A refused face leaves the family unset, so the text takes the document's font, while the
        // property above keeps the name.
        if (ShowsFace(face)) f.setFontFamily(face);
    }
    if (c.effects & kCfeHidden) {
        // Hidden text keeps its characters (and so its positions) but takes no room and draws nothing.
        f.setProperty(QTextFormat::FontPixelSize, 1);
        // Percentage spacing of 1 shrinks each advance to a hundredth of its width.
        f.setFontLetterSpacingType(QFont::PercentageSpacing);
        f.setFontLetterSpacing(1);
        f.setForeground(QColor(0, 0, 0, 0));
        // Returning here keeps the size and colours below from making the text visible again. The
        // stored properties still hold the real look for when the hidden effect is removed.
        return f;
    }
    if (c.height > 0) f.setFontPointSize(c.height / 20.0);
    // The drawn weight follows the bold effect alone; the numeric weight lives only in its
    // property.
    f.setFontWeight((c.effects & kCfeBold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic((c.effects & kCfeItalic) != 0);
    f.setFontStrikeOut((c.effects & kCfeStrikeOut) != 0);
    // All caps wins over small caps when both are set, as superscript wins over subscript below.
    if (c.effects & kCfeAllCaps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (c.effects & kCfeSmallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (c.effects & kCfeSuperscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.effects & kCfeSubscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    const bool link = (c.effects & kCfeLink) != 0;
    if (link) {
        // A link's blue replaces the record's text colour on screen only. The underline set here
        // can still be replaced by the record's own underline further down.
        f.setForeground(QColor(0, 0, 255));
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    } else if (!(c.effects & kCfeAutoColor)) {
        f.setForeground(ToQColor(c.textColor));
    }
    if (!(c.effects & kCfeAutoBackColor)) f.setBackground(ToQColor(c.backColor));
    if ((c.effects & kCfeUnderline) && c.underlineType != kCfuNone) {
        SetUnderlineLook(f, c.underlineType);
    } else if (c.effects & kCfeUnderline) {
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    }
    if (c.spacing != 0) {
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(TwipsToPixels(c.spacing));
    }
    return f;
}

// The two halves of the byte are independent: 0x28 has style 8, a wave, and colour 2, blue. Each
// half is at most 15, so both 16-entry tables are indexed within range. Colour 0 sets nothing,
// which leaves the line in the text colour.
void SetUnderlineLook(QTextCharFormat& format, std::uint8_t underlineType) {
    format.setUnderlineStyle(kUnderlineStyles[underlineType & 0x0F]);
    const int colourIndex = underlineType >> 4;
    if (colourIndex != 0) format.setUnderlineColor(ToQColor(kUnderlineColors[colourIndex]));
}

// Starts from a copy of base, so the result also carries base's mask. The on/off effects are
// merged first, because the underline and weight steps further down read or correct them.
CharFormat MergeCharFormat(const CharFormat& base, const CharFormat& change) {
    CharFormat out = base;
    const std::uint32_t m = change.mask;
    const std::uint32_t toggles = m & kToggleBits & ~kCfmUnderlineType; // LinkProtected shares the bit
    // Clears the named bits, then takes them from the change: bold and italic, changed by a mask
    // of bold and strikeout with only strikeout set, become italic and strikeout.
    out.effects = (out.effects & ~toggles) | (change.effects & toggles);
    if (m & kCfmLinkProtected) out.effects = (out.effects & ~kCfeLinkProtected) | (change.effects & kCfeLinkProtected);
    if (m & kCfmSubSuperscript) {
        // The two vertical positions are one attribute: setting either mask bit sets both effects.
        out.effects = (out.effects & ~kCfmSubSuperscript) | (change.effects & kCfmSubSuperscript);
        // Superscript wins when the change sets both.
        if ((out.effects & kCfmSubSuperscript) == kCfmSubSuperscript) out.effects &= ~kCfeSubscript;
    }
    if (m & kCfmColor) {
        // The automatic flag moves with the colour; otherwise a new explicit colour could stay
        // hidden behind base's old flag.
        out.effects = (out.effects & ~kCfeAutoColor) | (change.effects & kCfeAutoColor);
        out.textColor = change.textColor;
    }
    if (m & kCfmBackColor) {
        out.effects = (out.effects & ~kCfeAutoBackColor) | (change.effects & kCfeAutoBackColor);
        out.backColor = change.backColor;
    }
    if (m & kCfmSize) out.height = change.height;
    if (m & kCfmOffset) out.offset = change.offset;
    if (m & kCfmCharSet) out.charSet = change.charSet;
    if (m & kCfmFace) {
        out.faceName = change.faceName.substr(0, 31);
        out.pitchAndFamily = change.pitchAndFamily;
    }
    if (m & kCfmSpacing) out.spacing = change.spacing;
    // The underline effect and the underline type are one attribute seen two ways: an underline is on
    // exactly when its type (low nibble) is not none.
    if (m & kCfmUnderlineType) {
        // When effect and type are both named, the effect decides whether there is a line and the
        // type decides its look. Effect on with type 0x20 becomes 0x21: a single line that keeps
        // its colour.
        out.underlineType = change.underlineType;
        if ((m & kCfmUnderline) && !(change.effects & kCfeUnderline))
            out.underlineType = kCfuNone;
        else if ((m & kCfmUnderline) && (out.underlineType & 0x0F) == kCfuNone)
            out.underlineType = static_cast<std::uint8_t>((out.underlineType & 0xF0) | kCfuSingle);
    } else if (m & kCfmUnderline) {
        // With the effect alone, switching on keeps a style that base already has and falls back
        // to single only when there is none.
        if (!(change.effects & kCfeUnderline))
            out.underlineType = kCfuNone;
        else if ((out.underlineType & 0x0F) == kCfuNone)
            out.underlineType = static_cast<std::uint8_t>((out.underlineType & 0xF0) | kCfuSingle);
    }
    // Brings the effect into line with the final type, so naming just a wave also switches the
    // underline on. With no style left, the colour half is cleared too.
    if (m & (kCfmUnderline | kCfmUnderlineType)) {
        if (out.underlineType & 0x0F)
            out.effects |= kCfeUnderline;
        else
            out.effects &= ~kCfeUnderline, out.underlineType = kCfuNone;
    }
    if (m & kCfmLinkTarget) out.linkTarget = change.linkTarget;
    // Bold and weight are one attribute seen two ways.
    if (m & kCfmWeight) {
        out.weight = change.weight;
        // A weight named without bold sets the effect from 550 up: 600 is bold, 500 is not. When
        // both are named, each keeps the value the change gave it.
        if (!(m & kCfmBold)) out.effects = (out.effects & ~kCfeBold) | (change.weight >= 550 ? kCfeBold : 0);
    } else if (m & kCfmBold) {
        // Reads the effect already merged above, so the weight follows the new state.
        out.weight = (out.effects & kCfeBold) ? 700 : 400;
    }
    return out;
}

// Only ever clears bits of the mask passed in. A caller can therefore feed the result back in over
// a series of records and end with what they all share.
std::uint32_t SameCharAttributes(const CharFormat& a, const CharFormat& b, std::uint32_t mask) {
    const std::uint32_t diff = a.effects ^ b.effects;
    // A differing on/off effect has the same value as its mask bit, so the XOR can be removed
    // directly.
    mask &= ~(diff & (kToggleBits & ~kCfmUnderlineType));
    // The vertical position is one attribute, so a difference in either bit drops both.
    if (diff & kCfmSubSuperscript) mask &= ~kCfmSubSuperscript;
    // Two automatic colours are equal whatever textColor holds. Once the flags are known to agree,
    // testing a's flag speaks for both.
    if ((diff & kCfeAutoColor) || ((a.effects & kCfeAutoColor) == 0 && a.textColor != b.textColor)) mask &= ~kCfmColor;
    if ((diff & kCfeAutoBackColor) || ((a.effects & kCfeAutoBackColor) == 0 && a.backColor != b.backColor))
        mask &= ~kCfmBackColor;
    if (a.height != b.height) mask &= ~kCfmSize;
    if (a.offset != b.offset) mask &= ~kCfmOffset;
    if (a.charSet != b.charSet) mask &= ~kCfmCharSet;
    if (a.faceName != b.faceName || a.pitchAndFamily != b.pitchAndFamily) mask &= ~kCfmFace;
    if (a.weight != b.weight) mask &= ~kCfmWeight;
    if (a.spacing != b.spacing) mask &= ~kCfmSpacing;
    // The underline type and link protection share one mask bit, so it stays only when both agree.
    if (a.underlineType != b.underlineType || (diff & kCfeLinkProtected)) mask &= ~kCfmUnderlineType;
    if (a.linkTarget != b.linkTarget) mask &= ~kCfmLinkTarget;
    return mask;
}

ParaFormat ParaFormatFromQt(const QTextBlockFormat& f) {
    ParaFormat out;
    out.mask = kPfmAll;
    if (!f.boolProperty(kPropParaOurs)) {
        // A block from outside: read what Qt shows.
        const int left = PixelsToTwips(f.leftMargin());
        // Qt measures the first line from the body, the record measures the body from the first
        // line, hence the changed sign. A margin of 720 twips with an indent of -360 gives
        // startIndent 360 and offset 360.
        const int first = PixelsToTwips(f.textIndent());
        out.startIndent = left + first;
        out.offset = -first;
        out.rightIndent = PixelsToTwips(f.rightMargin());
        out.spaceBefore = PixelsToTwips(f.topMargin());
        out.spaceAfter = PixelsToTwips(f.bottomMargin());
        const Qt::Alignment a = f.alignment();
        // The first matching flag wins, and anything else is read as left.
        out.alignment = (a & Qt::AlignHCenter)   ? kPfaCenter
                        : (a & Qt::AlignJustify) ? kPfaJustify
                        : (a & Qt::AlignRight)   ? kPfaRight
                                                 : kPfaLeft;
        return out;
    }
    out.numbering = IntProperty(f, kPropNumbering, kPfnNone);
    out.startIndent = IntProperty(f, kPropStartIndent, 0);
    out.rightIndent = IntProperty(f, kPropRightIndent, 0);
    out.offset = IntProperty(f, kPropParaOffset, 0);
    out.alignment = IntProperty(f, kPropAlignment, kPfaLeft);
    // Tab stops are kept as packed 32-bit ints, a value Qt compares by content.
    const QByteArray tabs = f.property(kPropTabs).toByteArray();
    // Bounds the copy below to the array and ignores an incomplete last entry: 10 bytes give 2
    // stops.
    out.tabCount = std::min(static_cast<int>(tabs.size() / 4), kMaxTabStops);
    std::memcpy(out.tabs.data(), tabs.constData(), static_cast<size_t>(out.tabCount) * 4);
    out.spaceBefore = IntProperty(f, kPropSpaceBefore, 0);
    out.spaceAfter = IntProperty(f, kPropSpaceAfter, 0);
    out.lineSpacing = IntProperty(f, kPropLineSpacing, 0);
    out.lineSpacingRule = IntProperty(f, kPropLineSpacingRule, kLineSpacingSingle);
    out.numberingStart = IntProperty(f, kPropNumberingStart, 1);
    out.numberingStyle = IntProperty(f, kPropNumberingStyle, kPfnsPeriod);
    out.numberingTab = IntProperty(f, kPropNumberingTab, 0);
    return out;
}

// Changes the given format in place, so properties it does not write, such as the shading and page
// break ones, stay. As with characters, the mask is not consulted.
void ParaFormatToQt(const ParaFormat& p, QTextBlockFormat& f) {
    f.setProperty(kPropParaOurs, true);
    f.setProperty(kPropNumbering, p.numbering);
    f.setProperty(kPropStartIndent, p.startIndent);
    f.setProperty(kPropRightIndent, p.rightIndent);
    f.setProperty(kPropParaOffset, p.offset);
    f.setProperty(kPropAlignment, p.alignment);
    // Keeps the byte count between 0 and the size of the array.
    const int tabCount = std::clamp(p.tabCount, 0, kMaxTabStops);
    f.setProperty(kPropTabs, QByteArray(reinterpret_cast<const char*>(p.tabs.data()), tabCount * 4));
    f.setProperty(kPropSpaceBefore, p.spaceBefore);
    f.setProperty(kPropSpaceAfter, p.spaceAfter);
    f.setProperty(kPropLineSpacing, p.lineSpacing);
    f.setProperty(kPropLineSpacingRule, p.lineSpacingRule);
    f.setProperty(kPropNumberingStart, p.numberingStart);
    f.setProperty(kPropNumberingStyle, p.numberingStyle);
    f.setProperty(kPropNumberingTab, p.numberingTab);

    // What shows: the body of the paragraph at startIndent + offset, its first line at startIndent.
    const int body = std::max(0, p.startIndent + p.offset);
    // With startIndent 360 and offset 360 the left margin is 720 twips and the first line is
    // pulled back by 360. In a numbered paragraph the negative indent becomes 0.
    f.setLeftMargin(TwipsToPixels(body));
    // A numbered paragraph's number stands in its hanging first line and its text starts at the body.
    f.setTextIndent(TwipsToPixels(p.numbering != kPfnNone ? std::max(0, p.startIndent - body) : p.startIndent - body));
    // Negative values are floored for display only; the properties above keep them as given.
    f.setRightMargin(TwipsToPixels(std::max(0, p.rightIndent)));
    f.setTopMargin(TwipsToPixels(std::max(0, p.spaceBefore)));
    f.setBottomMargin(TwipsToPixels(std::max(0, p.spaceAfter)));
    switch (p.alignment) {
    case kPfaRight:
        f.setAlignment(Qt::AlignRight);
        break;
    case kPfaCenter:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case kPfaJustify:
        f.setAlignment(Qt::AlignJustify);
        break;
    // Left is set explicitly, as the format passed in may still carry another alignment.
    default:
        f.setAlignment(Qt::AlignLeft);
        break;
    }
    QList<QTextOption::Tab> qtTabs;
    for (int i = 0; i < p.tabCount && i < kMaxTabStops; ++i) {
        // An entry of 0x020005A0 has kind 2, a right tab, at 0x5A0 = 1440 twips.
        const int kind = (p.tabs[i] >> 24) & 0xFF;
        const QTextOption::TabType type = kind == kTabCenter    ? QTextOption::CenterTab
                                          : kind == kTabRight   ? QTextOption::RightTab
                                          : kind == kTabDecimal ? QTextOption::DelimiterTab
                                                                : QTextOption::LeftTab;
        qtTabs.push_back(QTextOption::Tab(TwipsToPixels(p.tabs[i] & 0xFFFFFF), type, QLatin1Char('.')));
    }
    // Set even when the list is empty, so stops from an earlier use of the format go away.
    f.setTabPositions(qtTabs);
    switch (p.lineSpacingRule) {
    case kLineSpacingOneAndHalf:
        f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        break;
    case kLineSpacingDouble:
        f.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
        break;
    case kLineSpacingAtLeast:
        f.setLineHeight(TwipsToPixels(p.lineSpacing), QTextBlockFormat::MinimumHeight);
        break;
    case kLineSpacingExactly:
        // The sign is ignored here: -240 and 240 twips give the same fixed height.
        f.setLineHeight(TwipsToPixels(std::abs(p.lineSpacing)), QTextBlockFormat::FixedHeight);
        break;
    case kLineSpacingTwentieths:
        // One twentieth of a line is 5 percent, so 30 gives 150 percent. Zero or less falls back
        // to single height.
        f.setLineHeight(p.lineSpacing > 0 ? p.lineSpacing * 5.0 : 100.0, QTextBlockFormat::ProportionalHeight);
        break;
    default:
        f.setLineHeight(100, QTextBlockFormat::SingleHeight);
        break;
    }
}

// ParaFormat has no field for shading, so it is kept here as its own property beside the brush
// that draws it.
void SetParagraphShading(QTextBlockFormat& f, int colorRef) {
    f.setProperty(kPropParaShading, colorRef);
    const ColorRef c = static_cast<ColorRef>(colorRef);
    f.setBackground(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
}

void SetPageBreakBefore(QTextBlockFormat& f, bool on) {
    f.setProperty(kPropPageBreakBefore, on);
    f.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
}

ParaFormat MergeParaFormat(const ParaFormat& base, const ParaFormat& change) {
    ParaFormat out = base;
    const std::uint32_t m = change.mask;
    if (m & kPfmNumbering) out.numbering = change.numbering;
    // With kPfmOffsetIndent the change is relative: base 720 and change 360 give 1080, without it
    // 360. The flag alone does nothing, as kPfmStartIndent must be set too.
    if (m & kPfmStartIndent)
        out.startIndent = (m & kPfmOffsetIndent) ? base.startIndent + change.startIndent : change.startIndent;
    if (m & kPfmRightIndent) out.rightIndent = change.rightIndent;
    if (m & kPfmOffset) out.offset = change.offset;
    if (m & kPfmAlignment) out.alignment = change.alignment;
    if (m & kPfmTabStops) {
        out.tabCount = std::clamp(change.tabCount, 0, kMaxTabStops);
        // The stops are replaced as a whole. Clearing the array first keeps base's old stops out
        // of the unused slots, which SameParaAttributes compares as well.
        out.tabs = {};
        for (int i = 0; i < out.tabCount; ++i)
            out.tabs[i] = change.tabs[i];
    }
    if (m & kPfmSpaceBefore) out.spaceBefore = change.spaceBefore;
    if (m & kPfmSpaceAfter) out.spaceAfter = change.spaceAfter;
    if (m & kPfmLineSpacing) {
        out.lineSpacing = change.lineSpacing;
        out.lineSpacingRule = change.lineSpacingRule;
    }
    if (m & kPfmNumberingStart) out.numberingStart = change.numberingStart;
    if (m & kPfmNumberingStyle) out.numberingStyle = change.numberingStyle;
    if (m & kPfmNumberingTab) out.numberingTab = change.numberingTab;
    return out;
}

// Narrows the mask in the same way as SameCharAttributes, so it can be chained over a series of
// paragraphs.
std::uint32_t SameParaAttributes(const ParaFormat& a, const ParaFormat& b, std::uint32_t mask) {
    if (a.numbering != b.numbering) mask &= ~kPfmNumbering;
    if (a.startIndent != b.startIndent) mask &= ~kPfmStartIndent;
    if (a.rightIndent != b.rightIndent) mask &= ~kPfmRightIndent;
    if (a.offset != b.offset) mask &= ~kPfmOffset;
    if (a.alignment != b.alignment) mask &= ~kPfmAlignment;
    // Compares the whole array, including slots past tabCount, so records count as equal only if
    // their unused slots match too; the conversion and merge above leave those at 0.
    if (a.tabCount != b.tabCount || a.tabs != b.tabs) mask &= ~kPfmTabStops;
    if (a.spaceBefore != b.spaceBefore) mask &= ~kPfmSpaceBefore;
    if (a.spaceAfter != b.spaceAfter) mask &= ~kPfmSpaceAfter;
    if (a.lineSpacing != b.lineSpacing || a.lineSpacingRule != b.lineSpacingRule) mask &= ~kPfmLineSpacing;
    if (a.numberingStart != b.numberingStart) mask &= ~kPfmNumberingStart;
    if (a.numberingStyle != b.numberingStyle) mask &= ~kPfmNumberingStyle;
    if (a.numberingTab != b.numberingTab) mask &= ~kPfmNumberingTab;
    return mask;
}

} // namespace platform::richedit_detail
