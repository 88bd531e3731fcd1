// Our RTF reader and writer: our own output reads back identical; files in the styles of other word
// processors keep their text and formats; damaged input never crashes and keeps what can be read.
#include "platform/richedit/qt_formats.h"
#include "platform/richedit/rich_document.h"
#include "platform/system/cp1252.h"
#include "test_helpers.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;
using namespace richedit_test;

namespace {

void Apply(RichDocument& doc, int a, int b, std::uint32_t mask, std::uint32_t effects) {
    CharFormat f;
    f.mask = mask;
    f.effects = effects;
    doc.SetCharFormat(a, b, f);
}

/// A document that uses every attribute the records carry.
void BuildRichSample(RichDocument& doc) {
    QString text =
        QStringLiteral("Gras italique soulign\u00E9 vague barr\u00E9 prot\u00E9g\u00E9 <#1> lien cach\u00E9\r");
    text += QStringLiteral("x2 H2O CAPS petites Comic 18 rouge jaune espace haut\r");
    text += QStringLiteral("\u00E9\u20AC\u0153 alpha ");
    text += QChar(0x03B1);
    text += QStringLiteral(" emoji ");
    text += QString::fromUcs4(U"\U0001F600");
    text += QStringLiteral(" {acc} \\ tab\tligne");
    text += QChar(0x0B);
    text += QStringLiteral("suite\rcentre\rpuce\rnum\u00E9ro\rfin");
    doc.SetText({});
    doc.ReplaceRangeUnicode(0, 0, text);
    const std::string t = doc.Text();
    auto at = [&](const char* w) { return static_cast<int>(t.find(w)); };
    auto span = [&](const char* w) { return std::pair<int, int>(at(w), at(w) + static_cast<int>(std::strlen(w))); };

    auto [b0, b1] = span("Gras");
    Apply(doc, b0, b1, kCfmBold, kCfeBold);
    auto [i0, i1] = span("italique");
    Apply(doc, i0, i1, kCfmItalic, kCfeItalic);
    const int u0 = at("soulign");
    Apply(doc, u0, u0 + 8, kCfmUnderline, kCfeUnderline);
    CharFormat wave;
    wave.mask = kCfmUnderline | kCfmUnderlineType;
    wave.effects = kCfeUnderline;
    wave.underlineType = 0x18;
    auto [w0, w1] = span("vague");
    doc.SetCharFormat(w0, w1, wave);
    const int s0 = at("barr");
    Apply(doc, s0, s0 + 5, kCfmStrikeOut, kCfeStrikeOut);
    const int p0 = at("prot");
    Apply(doc, p0, p0 + 7, kCfmProtected, kCfeProtected);
    auto [h0, h1] = span("<#1>");
    Apply(doc, h0, h1, kCfmHidden, kCfeHidden);
    auto [l0, l1] = span("lien");
    Apply(doc, l0, l1, kCfmLink | kCfmLinkProtected, kCfeLink | kCfeLinkProtected);
    CharFormat target;
    target.mask = kCfmLink | kCfmLinkTarget;
    target.effects = kCfeLink;
    target.linkTarget = "https://example.org/a?b=c";
    const int c0 = at("cach");
    doc.SetCharFormat(c0, c0 + 5, target);
    CharFormat sup;
    sup.mask = kCfmSubSuperscript;
    sup.effects = kCfeSuperscript;
    doc.SetCharFormat(at("x2") + 1, at("x2") + 2, sup);
    sup.effects = kCfeSubscript;
    doc.SetCharFormat(at("H2O") + 1, at("H2O") + 2, sup);
    auto [a0, a1] = span("CAPS");
    Apply(doc, a0, a1, kCfmAllCaps, kCfeAllCaps);
    auto [m0, m1] = span("petites");
    Apply(doc, m0, m1, kCfmSmallCaps, kCfeSmallCaps);
    CharFormat face;
    face.mask = kCfmFace | kCfmCharSet;
    face.faceName = "Comic Sans MS";
    face.pitchAndFamily = 0x42;
    auto [f0, f1] = span("Comic");
    doc.SetCharFormat(f0, f1, face);
    CharFormat size;
    size.mask = kCfmSize;
    size.height = 360;
    doc.SetCharFormat(at("18"), at("18") + 2, size);
    auto [r0, r1] = span("rouge");
    doc.SetCharFormat(r0, r1, Colour(Rgb(255, 0, 0)));
    CharFormat back;
    back.mask = kCfmBackColor;
    back.backColor = Rgb(255, 255, 0);
    auto [y0, y1] = span("jaune");
    doc.SetCharFormat(y0, y1, back);
    CharFormat spacing;
    spacing.mask = kCfmSpacing;
    spacing.spacing = 60;
    auto [e0, e1] = span("espace");
    doc.SetCharFormat(e0, e1, spacing);
    CharFormat offset;
    offset.mask = kCfmOffset;
    offset.offset = 120;
    auto [o0, o1] = span("haut");
    doc.SetCharFormat(o0, o1, offset);
    // Explicit black is not the automatic colour.
    doc.SetCharFormat(at("alpha"), at("alpha") + 5, Colour(Rgb(0, 0, 0)));

    const int para1 = doc.ParagraphStart(1);
    ParaFormat p;
    p.mask = kPfmAll;
    p.alignment = kPfaJustify;
    p.startIndent = 640;
    p.offset = -320;
    p.rightIndent = 200;
    p.spaceBefore = 120;
    p.spaceAfter = 240;
    p.lineSpacingRule = kLineSpacingTwentieths;
    p.lineSpacing = 40;
    p.tabCount = 2;
    p.tabs[0] = 1440;
    p.tabs[1] = 2880 | (kTabRight << 24);
    doc.SetParaFormat(para1, para1, p);
    ParaFormat centre;
    centre.mask = kPfmAlignment | kPfmLineSpacing;
    centre.alignment = kPfaCenter;
    centre.lineSpacingRule = kLineSpacingDouble;
    doc.SetParaFormat(doc.ParagraphStart(3), doc.ParagraphStart(3), centre);
    ParaFormat bullet;
    bullet.mask = kPfmNumbering | kPfmOffset | kPfmLineSpacing;
    bullet.numbering = kPfnBullet;
    bullet.offset = 360;
    bullet.lineSpacingRule = kLineSpacingAtLeast;
    bullet.lineSpacing = 300;
    doc.SetParaFormat(doc.ParagraphStart(4), doc.ParagraphStart(4), bullet);
    ParaFormat number;
    number.mask = kPfmNumbering | kPfmNumberingStyle | kPfmNumberingStart | kPfmLineSpacing;
    number.numbering = kPfnUcRoman;
    number.numberingStyle = kPfnsParens;
    number.numberingStart = 4;
    number.lineSpacingRule = kLineSpacingExactly;
    number.lineSpacing = 280;
    doc.SetParaFormat(doc.ParagraphStart(5), doc.ParagraphStart(5), number);
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    doc.InsertPicture(doc.ParagraphStart(6) + 1, image, 300, 225);
}

void ExpectSameDocument(const RichDocument& a, const RichDocument& b) {
    ASSERT_EQ(a.Text(), b.Text());
    ASSERT_EQ(a.Length(), b.Length());
    for (int i = 0; i < a.Length(); ++i) {
        const CharFormat fa = a.CharFormatAt(i);
        const CharFormat fb = b.CharFormatAt(i);
        EXPECT_EQ(fa, fb) << "position " << i << " '" << a.TextRange(i, i + 1) << "' effects " << std::hex << fa.effects
                          << " / " << fb.effects;
    }
    ASSERT_EQ(a.ParagraphCount(), b.ParagraphCount());
    for (int p = 0; p < a.ParagraphCount(); ++p) {
        const int at = a.ParagraphStart(p);
        EXPECT_EQ(a.GetParaFormat(at, at), b.GetParaFormat(at, at)) << "paragraph " << p;
    }
}

} // namespace

TEST(Rtf, OurOutputReadsBackIdentical) {
    RichDocument doc;
    BuildRichSample(doc);
    const std::string rtf = doc.ToRtf();
    RichDocument back;
    const RtfReadReport report = back.LoadRtf(rtf);
    EXPECT_TRUE(report.ok);
    EXPECT_FALSE(report.truncated);
    EXPECT_EQ(report.pictures, 1);
    ExpectSameDocument(doc, back);
    // And writing it again gives the same file.
    EXPECT_EQ(back.ToRtf(), rtf);
}

TEST(Rtf, TheLastParagraphWithoutParKeepsItsFormat) {
    // Word processors end the text without a \par: the last paragraph's properties stand in the document group.
    const struct {
        const char* rtf;
        int alignment;
    } cases[] = {
        {"{\\rtf1\\ansi\\qj Un seul paragraphe justifi\\'e9.}", kPfaJustify},
        {"{\\rtf1\\ansi\\pard\\qc Premier\\par\\pard\\qr Dernier}", kPfaRight},
        {"{\\rtf1\\ansi\\qc {\\b Gras} coup\\'e9", kPfaCenter}, // cut short: the open group still counts
    };
    for (const auto& c : cases) {
        RichDocument doc;
        doc.LoadRtf(c.rtf);
        const int last = std::max(0, doc.Length() - 1);
        EXPECT_EQ(doc.GetParaFormat(last, last).alignment, c.alignment) << c.rtf;
    }
}

TEST(Rtf, OurOutputIsReadableRtf) {
    RichDocument doc;
    BuildRichSample(doc);
    const std::string rtf = doc.ToRtf();
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(rtf.find("\\'e9"), std::string::npos);               // 1252 characters as \'xx
    EXPECT_NE(rtf.find("\\u945?"), std::string::npos);             // alpha with its fallback
    EXPECT_NE(rtf.find("\\u-10179?\\u-8704?"), std::string::npos); // outside the BMP: a surrogate pair
    EXPECT_NE(rtf.find("HYPERLINK \"https://example.org/a?b=c\""), std::string::npos);
    EXPECT_NE(rtf.find("\\ulwave\\ulc1"), std::string::npos);
    EXPECT_NE(rtf.find("\\v"), std::string::npos);
    EXPECT_NE(rtf.find("\\protect"), std::string::npos);
    EXPECT_NE(rtf.find("\\sl480\\slmult1"), std::string::npos); // rule 5, 40 twentieths
    EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

TEST(Rtf, SelectionRoundTripInsertsInPlace) {
    RichDocument doc;
    BuildRichSample(doc);
    const std::string piece = doc.ToRtf(5, 30);
    RichDocument target;
    target.SetText("[]");
    int end = 0;
    target.InsertRtf(1, 1, piece, &end);
    EXPECT_EQ(target.Text(), "[" + doc.TextRange(5, 30) + "]");
    EXPECT_EQ(end, 26);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(target.CharFormatAt(i + 1), doc.CharFormatAt(i + 5)) << i;
}

TEST(Rtf, WordPadStyleFile) {
    RichDocument doc;
    const RtfReadReport r = doc.LoadRtf(ReadFixture("wordpad.rtf"));
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(doc.Text(), "Le chat est noir, soulign\xE9 et barr\xE9.\rTitre rouge\rpremier point\rsecond point\r"
                          "surlign\xE9 Arial \x80 euro ? fin");
    EXPECT_TRUE(doc.CharFormatAt(3).effects & kCfeBold);
    EXPECT_FALSE(doc.CharFormatAt(8).effects & kCfeBold);
    EXPECT_TRUE(doc.CharFormatAt(12).effects & kCfeItalic);
    EXPECT_EQ(doc.CharFormatAt(18).underlineType, kCfuSingle);
    EXPECT_TRUE(doc.CharFormatAt(30).effects & kCfeStrikeOut);
    EXPECT_EQ(doc.CharFormatAt(0).faceName, "Calibri");
    EXPECT_EQ(doc.CharFormatAt(0).height, 220);
    const int title = doc.ParagraphStart(1);
    EXPECT_EQ(doc.CharFormatAt(title).textColor, Rgb(255, 0, 0));
    EXPECT_EQ(doc.CharFormatAt(title).height, 320);
    EXPECT_EQ(doc.GetParaFormat(title, title).alignment, kPfaCenter);
    const ParaFormat first = doc.GetParaFormat(0, 0);
    EXPECT_EQ(first.spaceAfter, 200);
    EXPECT_EQ(first.lineSpacingRule, kLineSpacingTwentieths);
    EXPECT_EQ(first.lineSpacing, 23);
    for (int p : {2, 3}) {
        const ParaFormat b = doc.GetParaFormat(doc.ParagraphStart(p), doc.ParagraphStart(p));
        EXPECT_EQ(b.numbering, kPfnBullet) << p;
        EXPECT_EQ(b.startIndent, 360) << p;
        EXPECT_EQ(b.offset, 360) << p;
    }
    const int last = doc.ParagraphStart(4);
    EXPECT_EQ(doc.CharFormatAt(last).backColor, Rgb(255, 255, 0));
    EXPECT_TRUE(doc.CharFormatAt(last + 9).effects & kCfeAutoBackColor);
    EXPECT_EQ(doc.CharFormatAt(last + 10).faceName, "Arial");
    EXPECT_EQ(doc.TextRangeUnicode(last + 22, last + 23), QString::fromUcs4(U"\U0001F600"));
}

TEST(Rtf, LibreOfficeStyleFile) {
    RichDocument doc;
    const RtfReadReport r = doc.LoadRtf(ReadFixture("libreoffice.rtf"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(doc.Text(), "Gras et italique bleu \xE9t\xE9 vague\run\rdeux\rpuce\rlien ? jaune\respac\xE9"
                          "23haut");
    EXPECT_EQ(doc.CharFormatAt(0).faceName, "Liberation Serif");
    EXPECT_TRUE(doc.CharFormatAt(0).effects & kCfeBold);
    EXPECT_EQ(doc.CharFormatAt(8).textColor, Rgb(0, 0, 255));
    EXPECT_TRUE(doc.CharFormatAt(8).effects & kCfeItalic);
    EXPECT_EQ(doc.CharFormatAt(27).underlineType & 0x0F, kCfuWave);
    EXPECT_EQ(doc.GetParaFormat(0, 0).lineSpacing, 30);
    const ParaFormat one = doc.GetParaFormat(doc.ParagraphStart(1), doc.ParagraphStart(1));
    EXPECT_EQ(one.numbering, kPfnArabic);
    EXPECT_EQ(one.numberingStyle, kPfnsParen);
    EXPECT_EQ(one.startIndent, 360);
    EXPECT_EQ(doc.GetParaFormat(doc.ParagraphStart(3), doc.ParagraphStart(3)).numbering, kPfnBullet);
    const int link = doc.ParagraphStart(4);
    const CharFormat lf = doc.CharFormatAt(link);
    EXPECT_TRUE(lf.effects & kCfeLink);
    EXPECT_EQ(lf.linkTarget, "https://example.org/page");
    EXPECT_FALSE(doc.CharFormatAt(link + 4).effects & kCfeLink);
    EXPECT_EQ(doc.TextRangeUnicode(link + 5, link + 6), QString(QChar(0x0105))); // from code page 1250
    EXPECT_EQ(doc.CharFormatAt(link + 7).backColor, Rgb(255, 255, 0));
    const int last = doc.ParagraphStart(5);
    const ParaFormat lp = doc.GetParaFormat(last, last);
    EXPECT_EQ(lp.alignment, kPfaJustify);
    EXPECT_EQ(lp.startIndent, 567);
    EXPECT_EQ(lp.rightIndent, 283);
    EXPECT_EQ(lp.spaceBefore, 120);
    EXPECT_EQ(lp.spaceAfter, 240);
    EXPECT_EQ(doc.CharFormatAt(last).spacing, 40);
    EXPECT_TRUE(doc.CharFormatAt(last + 6).effects & kCfeSuperscript);
    EXPECT_TRUE(doc.CharFormatAt(last + 7).effects & kCfeSubscript);
    EXPECT_EQ(doc.CharFormatAt(last + 8).offset, 60);
}

TEST(Rtf, WordStyleFile) {
    RichDocument doc;
    const RtfReadReport r = doc.LoadRtf(ReadFixture("word.rtf"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pictures, 1);
    // A picture kept as written, and the drawing object at the end, kept whole in place of its text result.
    EXPECT_EQ(r.keptObjects, 2);
    EXPECT_EQ(doc.Text(), "Bonjour \xE0 tous\x92 surlign\xE9\t???\r??texte apr\xE8s\rromain\r\xE9"
                          "crireunicode ?");
    EXPECT_EQ(doc.CharFormatAt(0).faceName, "Calibri");
    EXPECT_TRUE(doc.CharFormatAt(0).effects & kCfeBold);
    EXPECT_EQ(doc.CharFormatAt(8).textColor, Rgb(255, 0, 0));
    EXPECT_EQ(doc.CharFormatAt(16).backColor, Rgb(255, 255, 0));
    EXPECT_EQ(doc.TextRangeUnicode(25, 28), QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8")); // from code page 1251
    EXPECT_TRUE(doc.HasObject(29, 31));
    const int roman = doc.ParagraphStart(2);
    const ParaFormat rp = doc.GetParaFormat(roman, roman);
    EXPECT_EQ(rp.numbering, kPfnLcRoman);
    EXPECT_EQ(rp.numberingStart, 3);
    EXPECT_EQ(rp.numberingStyle, kPfnsPeriod);
    const int link = doc.ParagraphStart(3);
    EXPECT_EQ(doc.CharFormatAt(link).linkTarget, "mailto:prof@ecole.fr");
    EXPECT_TRUE(doc.CharFormatAt(link).effects & kCfeUnderline);
    // The kept metafile is written back as it was read.
    const std::string out = doc.ToRtf();
    EXPECT_NE(out.find("\\wmetafile8\\picw500\\pich500"), std::string::npos);
    RichDocument again;
    again.LoadRtf(out);
    EXPECT_EQ(again.Text(), doc.Text());
}

TEST(Rtf, UnicodeSkipCountsAndNestedGroups) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1\\uc2 a\\u233\\'65\\'65b}", "a\xE9"
                                             "b"},
        {"{\\rtf1\\uc0 a\\u233 b}", "a\xE9"
                                    "b"},
        {"{\\rtf1 a\\u233?{\\uc3 \\u8364 xyzc}d}", "a\xE9\x80"
                                                   "cd"},
        {"{\\rtf1 {{{{a}}}}{\\b{\\i b}}c}", "abc"},
        {"{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\}", "a\xA0"
                                             "bc?d{}\\"},
        {"{\\rtf1 {\\*\\unknown skipped {nested}}kept{\\unknownword also kept}}", "keptalso kept"},
        {"{\\rtf1 x\\line y\\tab z\\par}", "x\vy\tz"},
        {"{\\rtf1 x\\par\\par}", "x\r"},
        {"{\\rtf1 \\par}", ""},
        {"{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}", "\x97\x96\x91\x92\x93\x94\x95"},
        {"{\\rtf1 trailing} garbage {\\b more}", "trailing"},
    };
    for (const Case& c : cases) {
        RichDocument doc;
        EXPECT_TRUE(doc.LoadRtf(c.rtf).ok) << c.rtf;
        EXPECT_EQ(doc.Text(), c.text) << c.rtf;
    }
}

TEST(Rtf, BadInputNeverCrashesAndKeepsWhatCanBeRead) {
    RichDocument doc;
    doc.SetText("avant");
    // Not RTF at all: refused, the text stays.
    EXPECT_FALSE(doc.LoadRtf("bonjour").ok);
    EXPECT_EQ(doc.Text(), "avant");
    // Truncated in the middle of a group.
    RtfReadReport r = doc.LoadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b d\\'e9but {\\i coup");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(doc.Text(), "d\xE9"
                          "but coup");
    // Unbalanced closing braces, stray bytes, a cut \'x escape and a cut \bin.
    EXPECT_TRUE(doc.LoadRtf("{\\rtf1 a}}}}b").ok);
    EXPECT_EQ(doc.Text(), "a");
    doc.LoadRtf("{\\rtf1 x\\'4");
    EXPECT_EQ(doc.Text(), "x"); // a control character is not text
    doc.LoadRtf("{\\rtf1 x{\\pict\\pngblip\\bin999999999 abc");
    EXPECT_EQ(doc.Text(), "x");
    // Deep nesting: far beyond the depth we follow.
    std::string deep = "{\\rtf1 start";
    for (int i = 0; i < 200000; ++i)
        deep += "{\\b ";
    deep += "inside";
    for (int i = 0; i < 200000; ++i)
        deep += "}";
    deep += " end}";
    r = doc.LoadRtf(deep);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(doc.Text().substr(0, 5), "start");
    EXPECT_EQ(doc.Text().substr(doc.Text().size() - 4), " end");
    // Huge numbers, overlong control words and binary noise.
    std::string noise = "{\\rtf1 \\fs99999999999999 \\li-99999999999 \\u99999999 \\";
    noise += std::string(100, 'a');
    noise += " x";
    for (int i = 0; i < 4096; ++i)
        noise.push_back(static_cast<char>((i * 131) & 0xFF));
    noise += "}";
    EXPECT_TRUE(doc.LoadRtf(noise).ok);
    EXPECT_GT(doc.Length(), 0);
    // Groups inside a picture (found by fuzzing): nested plain groups end no picture, and a field inside a
    // picture is picture data, not text; written again and read back, the text stays the same.
    r = doc.LoadRtf("{\\rtf1 a{\\pict{\\x}{\\y 00}{\\field{\\fldrslt dedans}}0011}b}");
    EXPECT_EQ(doc.Text(), "a?b");
    RichDocument again;
    again.LoadRtf(doc.ToRtf());
    EXPECT_EQ(again.Text(), "a?b");
    // A control character read as \'xx is dropped, so what is written reads back the same.
    doc.LoadRtf("{\\rtf1 x\\'0ey}");
    EXPECT_EQ(doc.Text(), "xy");
    // Found by fuzzing: a character Qt keeps for objects, read as \\u, is not an object; a 1252 character in
    // a font of another code page is written as \\u so that it reads back the same.
    doc.LoadRtf("{\\rtf1 a\\u-4?b}");
    EXPECT_EQ(doc.TextRangeUnicode(1, 2), QString(QChar::ReplacementCharacter));
    EXPECT_FALSE(doc.HasObject(0, -1));
    doc.LoadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Cyr;}}\\f1 \\u233?t\\u233?}");
    EXPECT_EQ(doc.Text(), "\xE9t\xE9");
    again.LoadRtf(doc.ToRtf());
    EXPECT_EQ(again.Text(), "\xE9t\xE9");
    // A destination word after a closed group does not start the enclosing group as a destination.
    doc.LoadRtf("{\\rtf1 {a{}}\\pict b}");
    EXPECT_EQ(doc.Text(), "ab");
    // A picture that does not decode is kept as an object.
    r = doc.LoadRtf("{\\rtf1 a{\\pict\\pngblip 0011223344}b}");
    EXPECT_EQ(r.keptObjects, 1);
    EXPECT_EQ(doc.Text(), "a?b");
}

// Embedded objects (a drawing, a sheet, an equation) are saved again whole: their data, class and result, byte for
// byte, whatever their result shows (a picture, some text or nothing), and the text around them stays.
TEST(Rtf, EmbeddedObjectsAreSavedAgainByteForByte) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string data = "01050000020000000b0000005061696e742e50696374757265000000000000000000";
    const std::string objects[] = {
        "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1440\\objh960{\\*\\objdata " + data +
            "}{\\result {\\pict\\pngblip\\picw6\\pich4\\picwgoal90\\pichgoal60 " + png.toHex().toStdString() + "}}}",
        "{\\object\\objemb{\\*\\objclass Excel.Sheet.8}\\objw2000\\objh500{\\*\\objdata " + data + "}}",
        "{\\object\\objemb\\objw900\\objh300{\\*\\objdata " + data + "}{\\result {\\b x = 1}\\par y}}",
    };
    for (const std::string& object : objects) {
        SCOPED_TRACE(object.substr(0, 60));
        const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 avant " + object + " apr\\'e8s\\par}";
        RichDocument doc;
        const RtfReadReport r = doc.LoadRtf(rtf);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.keptObjects, 1);
        EXPECT_EQ(doc.Text(), "avant ? apr\xE8s");
        EXPECT_TRUE(doc.HasObject(6, 7));
        const std::string saved = doc.ToRtf();
        EXPECT_NE(saved.find(object), std::string::npos) << saved;
        // And again after a second reading: nothing is added or lost on the way.
        RichDocument again;
        again.LoadRtf(saved);
        EXPECT_EQ(again.Text(), "avant ? apr\xE8s");
        const std::string twice = again.ToRtf();
        EXPECT_NE(twice.find(object), std::string::npos);
        EXPECT_EQ(twice.find("\\object", twice.find(object) + object.size()), std::string::npos) << "saved once";
    }
}

TEST(Rtf, APictureTooLargeToShowIsKeptNotDecoded) {
    // A PNG header announcing 50,000 x 50,000 pixels (10 GB decoded) with a short picture size in the RTF.
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    png += QByteArray::fromHex("0000c3500000c3500806000000");
    png += QByteArray(4, '\0');
    const std::string rtf = "{\\rtf1 a{\\pict\\pngblip\\picw10\\pich10 " + png.toHex().toStdString() + "}b}";
    RichDocument doc;
    const RtfReadReport r = doc.LoadRtf(rtf);
    EXPECT_EQ(r.pictures, 0);
    EXPECT_EQ(r.keptObjects, 1);
    EXPECT_EQ(doc.Text(), "a?b");
}

TEST(Rtf, PicturesInPngJpegAndDibAreShownAndSavedAgain) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(0, 120, 255));
    auto encode = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    struct Case {
        const char* word;
        QByteArray data;
        const char* written;
    } cases[] = {
        {"pngblip", encode("PNG"), "\\pngblip"},
        {"jpegblip", encode("JPEG"), "\\jpegblip"},
        {"dibitmap0", encode("BMP").mid(14), "\\pngblip"}, // a bitmap is saved again as PNG
    };
    for (const Case& c : cases) {
        const std::string rtf = std::string("{\\rtf1 avant{\\pict\\") + c.word +
                                "\\picw6\\pich4\\picwgoal90\\pichgoal60 " + c.data.toHex().toStdString() +
                                "}apr\\'e8s}";
        RichDocument doc;
        const RtfReadReport r = doc.LoadRtf(rtf);
        EXPECT_EQ(r.pictures, 1) << c.word;
        EXPECT_EQ(r.keptObjects, 0) << c.word;
        EXPECT_EQ(doc.Text(), "avant?apr\xE8s") << c.word;
        EXPECT_TRUE(doc.HasObject(5, 6)) << c.word;
        const std::string out = doc.ToRtf();
        EXPECT_NE(out.find(c.written), std::string::npos) << c.word;
        EXPECT_NE(out.find("\\picwgoal90\\pichgoal60"), std::string::npos) << c.word;
        RichDocument back;
        EXPECT_EQ(back.LoadRtf(out).pictures, 1) << c.word;
        EXPECT_EQ(back.Text(), doc.Text()) << c.word;
    }
}

TEST(Rtf, TablesSectionsNotesAndFieldsKeepTheirText) {
    RichDocument doc;
    const RtfReadReport r = doc.LoadRtf(ReadFixture("structures.rtf"));
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.truncated);
    // Headers, footers and notes are not body text (a note number outside its note counts the notes before
    // it); a table's cells are paragraphs of their own; sections and
    // pages end paragraphs; a field shows its result; binary picture data does not end the picture.
    EXPECT_EQ(doc.Text(), "Avant le tableau\rCase un\rCase deux\rCase trois\rCase quatre\rTexte2 suivi\r"
                          "Nouvelle section\rApr\xE8s la page ?\r3 et interne\r?fin");
    const std::string text = doc.Text();
    const int interne = static_cast<int>(text.find("interne"));
    EXPECT_EQ(doc.CharFormatAt(interne).linkTarget, "#ancre");
    // Two bytes of code page 932 are one character.
    const int kana = static_cast<int>(text.find("page ?")) + 5;
    EXPECT_EQ(doc.TextRangeUnicode(kana, kana + 1), QString(QChar(0x3042)));
    EXPECT_EQ(r.keptObjects, 1);
}

namespace {

std::uint32_t Crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
    QByteArray chunk;
    const auto be32 = [&chunk](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.append(static_cast<char>((v >> shift) & 0xFF));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const QByteArray body = QByteArray(type) + data;
    chunk += body;
    be32(Crc32(body));
    return chunk;
}

/// A real black-and-white PNG of side x side pixels, all white: a few kilobytes that decode to side² bytes.
QByteArray BlankPng(int side) {
    QByteArray ihdr;
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.append(static_cast<char>((side >> shift) & 0xFF));
    ihdr.append("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, filter 0, no interlace
    const int rowBytes = 1 + (side + 7) / 8;
    QByteArray raw(static_cast<qsizetype>(rowBytes) * side, '\0');
    const QByteArray zlib = qCompress(raw, 9).mid(4); // qCompress puts the length first
    return QByteArray::fromHex("89504e470d0a1a0a") + PngChunk("IHDR", ihdr) + PngChunk("IDAT", zlib) +
           PngChunk("IEND", {});
}

} // namespace

TEST(Rtf, AHugePictureInASmallFileStaysUnderTheMemoryBound) {
    // 9,999 x 9,999 pixels: 100 MB or more decoded, from a file of a few kilobytes. It is kept as the file
    // gave it (and saved again), not decoded.
    const QByteArray png = BlankPng(9999);
    ASSERT_LT(png.size(), 200000);
    const std::string rtf = "{\\rtf1 a{\\pict\\pngblip\\picw9999\\pich9999 " + png.toHex().toStdString() + "}b}";
    RichDocument doc;
    const RtfReadReport r = doc.LoadRtf(rtf);
    EXPECT_EQ(r.pictures, 0);
    EXPECT_EQ(r.keptObjects, 1);
    EXPECT_EQ(doc.Text(), "a?b");
    EXPECT_NE(doc.ToRtf().find(png.toHex().left(120).toStdString()), std::string::npos);
    // A picture under the bound is shown.
    RichDocument small;
    const QByteArray smallPng = BlankPng(300);
    EXPECT_EQ(small.LoadRtf("{\\rtf1 {\\pict\\pngblip " + smallPng.toHex().toStdString() + "}}").pictures, 1);
}

TEST(Rtf, ParametersOutOfRangeAreBoundedNotWrapped) {
    // \uN beyond a signed 16-bit value names no character: U+FFFD, never a wrapped other character.
    RichDocument doc;
    doc.LoadRtf("{\\rtf1 a\\u99999?b\\u-99999?c\\u-3?d\\u233?e\\u-1000?f}");
    const QString t = doc.TextRangeUnicode(0, -1);
    EXPECT_EQ(t, QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd\u00E9e") + QChar(0xFC18) + QStringLiteral("f"));
    // \up and \dn of the largest parameter stay bounded, in the direction asked.
    doc.LoadRtf("{\\rtf1 {\\up2147483647 a}{\\dn2147483647 b}{\\up-2147483647 c}}");
    EXPECT_EQ(doc.CharFormatAt(0).offset, 32760);
    EXPECT_EQ(doc.CharFormatAt(1).offset, -32760);
    EXPECT_EQ(doc.CharFormatAt(2).offset, -32760);
}

namespace {

/// The families Qt is asked to show in the document's text fragments.
QSet<QString> ShownFamilies(const RichDocument& doc) {
    QSet<QString> families;
    for (QTextBlock b = doc.QtDocument()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(QTextFormat::FontFamily))
                families.insert(it.fragment().charFormat().fontFamily());
    return families;
}

std::string FontTableRtf(const std::vector<std::string>& faces) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (size_t i = 0; i < faces.size(); ++i)
        rtf += "{\\f" + std::to_string(i) + "\\fnil " + faces[i] + ";}";
    rtf += "}";
    for (size_t i = 0; i < faces.size(); ++i)
        rtf += "{\\f" + std::to_string(i) + " mot" + std::to_string(i) + "} ";
    return rtf + "\\par}";
}

} // namespace

TEST(Rtf, FacesNotInstalledPastTheBoundShowInTheDocumentFontAndAreSavedAsRead) {
    richedit_detail::ResetShownFaces();
    std::vector<std::string> faces;
    for (int i = 0; i < 1000; ++i)
        faces.push_back("Police" + std::to_string(i));
    RichDocument doc;
    doc.LoadRtf(FontTableRtf(faces));
    // Qt is asked for a bounded number of faces it does not have, whatever the file names.
    const QSet<QString> shown = ShownFamilies(doc);
    EXPECT_LE(shown.size(), richedit_detail::kMaxShownUninstalledFaces);
    EXPECT_TRUE(shown.contains(QStringLiteral("Police0")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Police999")));
    // Every word keeps its face in its record and in the file written again.
    const std::string text = doc.Text();
    const std::string rtf = doc.ToRtf();
    for (int i = 0; i < 1000; i += 111) {
        const int at = static_cast<int>(text.find("mot" + std::to_string(i) + " "));
        ASSERT_GE(at, 0);
        EXPECT_EQ(doc.CharFormatAt(at + 1).faceName, faces[static_cast<size_t>(i)]);
        EXPECT_NE(rtf.find(" " + faces[static_cast<size_t>(i)] + ";}"), std::string::npos) << faces[i];
    }
    RichDocument again;
    again.LoadRtf(rtf);
    EXPECT_EQ(again.ToRtf(), rtf);
}

TEST(Rtf, ADocumentOfAFewFacesShowsEachInItsOwnName) {
    // Faces installed or not (a name fontconfig maps to another face, a name known nowhere), after a document
    // that used up the bound: installed faces still show as named, and the names shown before stay shown.
    richedit_detail::ResetShownFaces();
    std::vector<std::string> many;
    for (int i = 0; i < 500; ++i)
        many.push_back("Police" + std::to_string(i));
    RichDocument first;
    first.LoadRtf(FontTableRtf(many));
    const QString installed = QFontDatabase().families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    RichDocument doc;
    doc.LoadRtf(FontTableRtf({ToCp1252(installed), "Police3", "Police499"}));
    const QSet<QString> shown = ShownFamilies(doc);
    EXPECT_TRUE(shown.contains(installed));
    EXPECT_TRUE(shown.contains(QStringLiteral("Police3")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Police499")));
    // A fresh start: a normal document's faces all show as named.
    richedit_detail::ResetShownFaces();
    RichDocument normal;
    normal.LoadRtf(FontTableRtf({"Arial", "Comic Sans MS", "Police inconnue", ToCp1252(installed)}));
    EXPECT_EQ(ShownFamilies(normal), (QSet<QString>{QStringLiteral("Arial"), QStringLiteral("Comic Sans MS"),
                                                    QStringLiteral("Police inconnue"), installed}));
}

// The RTF made a paragraph at a time (each part given no time at all) is the RTF made at once, for our richest
// document and for files of other word processors with tables, lists, notes and fields; a change between two parts
// starts the writing again, and nothing is written while the document is in the middle of a change.
// A file read a part at a time, with the events let through between the parts, ends exactly as the file read at
// once: the same text, formats and RTF, no undo step, not modified. While it is read the document says so and no
// backup is made of it; a document closed between two parts ends the reading there.
TEST(Rtf, AFileReadInPartsIsTheFileReadAtOnce) {
    std::vector<std::string> files;
    RichDocument sample;
    BuildRichSample(sample);
    files.push_back(sample.ToRtf());
    // Characters outside the code page's plane all along the text, so that many parts hold some.
    RichDocument faces;
    QString smiles;
    for (int i = 0; i < 400; ++i)
        smiles +=
            (i % 9 == 8) ? QStringLiteral("fin\r") : QStringLiteral("le chat ") + QString::fromUcs4(U"\U0001F600 ");
    faces.SetTextUnicode(smiles);
    files.push_back(faces.ToRtf());
    for (const char* file : {"structures.rtf", "libreoffice.rtf", "libreoffice-nested-list.rtf",
                             "libreoffice-worksheet.rtf", "word.rtf", "wordpad.rtf"}) {
        const std::string rtf = ReadFixture(file);
        if (!rtf.empty()) files.push_back(rtf);
    }
    for (const std::string& rtf : files) {
        RichDocument once;
        const RtfReadReport onceReport = once.LoadRtf(rtf);
        ASSERT_TRUE(onceReport.ok);

        RichDocument parts;
        parts.ReplaceRangeUnicode(0, 0,
                                  QStringLiteral("un texte d'avant ") + QString::fromUcs4(U"\U0001F600") +
                                      QStringLiteral(", modifi\u00E9"));
        parts.QtDocument()->setModified(true);
        ASSERT_GT(parts.QtDocument()->availableUndoSteps(), 0);
        int between = 0;
        bool backupRefused = true;
        const RtfReadReport partsReport = parts.LoadRtfInParts(
            rtf,
            [&] {
                ++between;
                EXPECT_TRUE(parts.IsLoading());
                RtfInParts backup(parts);
                backupRefused &= !backup.Step(std::chrono::steady_clock::time_point::max());
            },
            std::chrono::milliseconds(0));
        EXPECT_GT(between, 0);
        EXPECT_TRUE(backupRefused);
        EXPECT_FALSE(parts.IsLoading());
        EXPECT_EQ(partsReport.ok, onceReport.ok);
        EXPECT_EQ(partsReport.truncated, onceReport.truncated);
        EXPECT_EQ(partsReport.skippedGroups, onceReport.skippedGroups);
        EXPECT_EQ(partsReport.pictures, onceReport.pictures);
        EXPECT_EQ(partsReport.keptObjects, onceReport.keptObjects);
        EXPECT_EQ(parts.Text(), once.Text());
        EXPECT_EQ(parts.ToRtf(), once.ToRtf());
        EXPECT_EQ(parts.Length(), once.Length());
        // Every position stands on the same character as in the text read at once.
        for (int p = 0; p <= once.Length(); ++p)
            ASSERT_EQ(parts.ToQt(p), once.ToQt(p)) << p;
        EXPECT_EQ(parts.TextRangeUnicode(0, -1), once.TextRangeUnicode(0, -1));
        EXPECT_FALSE(parts.QtDocument()->isModified());
        EXPECT_EQ(parts.QtDocument()->availableUndoSteps(), 0);
        EXPECT_EQ(parts.QtDocument()->availableRedoSteps(), 0);
        EXPECT_EQ(parts.QtDocument()->isUndoRedoEnabled(), true);
    }

    // Closed between two parts: the reading stops, nothing is touched after.
    auto closed = std::make_unique<RichDocument>();
    int between = 0;
    closed->LoadRtfInParts(
        files.front(),
        [&] {
            ++between;
            closed.reset();
        },
        std::chrono::milliseconds(0));
    EXPECT_EQ(between, 1);
    EXPECT_EQ(closed, nullptr);
}

TEST(Rtf, TheRtfMadeInPartsIsTheRtfMadeAtOnce) {
    std::vector<std::unique_ptr<RichDocument>> docs;
    docs.push_back(std::make_unique<RichDocument>());
    BuildRichSample(*docs.back());
    for (const char* file : {"structures.rtf", "libreoffice.rtf", "libreoffice-nested-list.rtf",
                             "libreoffice-worksheet.rtf", "word.rtf", "wordpad.rtf"}) {
        const std::string rtf = ReadFixture(file);
        if (rtf.empty()) continue;
        docs.push_back(std::make_unique<RichDocument>());
        ASSERT_TRUE(docs.back()->LoadRtf(rtf).ok) << file;
    }
    for (const auto& doc : docs) {
        RtfInParts parts(*doc);
        int steps = 0;
        while (!parts.Step(std::chrono::steady_clock::time_point::min()))
            ASSERT_LT(++steps, 100000);
        EXPECT_GT(steps, 2);
        EXPECT_EQ(parts.Take(), doc->ToRtf());
        EXPECT_EQ(parts.Restarts(), 0);
    }

    RichDocument& doc = *docs.front();
    RtfInParts parts(doc);
    ASSERT_FALSE(parts.Step(std::chrono::steady_clock::time_point::min()));
    doc.ReplaceRange(0, 0, "Nouveau ");
    doc.BeginDeferred();
    Apply(doc, 0, 7, kCfmBold, kCfeBold);
    EXPECT_FALSE(parts.Step(std::chrono::steady_clock::time_point::max())); // a change under way: waits
    doc.EndDeferred();
    EXPECT_TRUE(parts.Step(std::chrono::steady_clock::time_point::max()));
    // The change came while the paragraphs were looked at, before the lists: the writing follows it.
    EXPECT_EQ(parts.Restarts(), 0);
    EXPECT_EQ(parts.Take(), doc.ToRtf());
}

namespace {

// A pupil's coloured text: 200 paragraphs of words in turn blue and red, a word in another font, one green word
// (the only one), underlined and linked words.
void BuildColouredText(RichDocument& doc) {
    std::string text;
    for (int p = 0; p < 200; ++p) {
        if (p > 0) text += "\r";
        text += "le petit chat " + std::to_string(p) + " mange une pomme verte";
    }
    doc.SetText(text);
    const std::string t = doc.Text();
    CharFormat colour;
    colour.mask = kCfmColor;
    int word = 0;
    for (size_t at = 0; at < t.size();) {
        const size_t end = t.find_first_of(" \r", at);
        const size_t stop = end == std::string::npos ? t.size() : end;
        colour.textColor = word++ % 2 ? Rgb(200, 0, 0) : Rgb(0, 0, 200);
        doc.SetCharFormat(static_cast<int>(at), static_cast<int>(stop), colour);
        at = stop + 1;
    }
    auto nth = [&](const std::string& w, int n) {
        size_t at = 0;
        for (int i = 0; i <= n; ++i)
            at = t.find(w, i == 0 ? 0 : at + 1);
        return static_cast<int>(at);
    };
    CharFormat face;
    face.mask = kCfmFace;
    face.faceName = "Comic Sans MS";
    doc.SetCharFormat(nth("pomme", 20), nth("pomme", 20) + 5, face);
    colour.textColor = Rgb(0, 150, 0);
    doc.SetCharFormat(nth("chat", 60), nth("chat", 60) + 4, colour);
    Apply(doc, nth("verte", 90), nth("verte", 90) + 5, kCfmUnderline, kCfeUnderline);
    CharFormat link;
    link.mask = kCfmLink | kCfmLinkTarget;
    link.effects = kCfeLink;
    link.linkTarget = "https://example.org/";
    doc.SetCharFormat(nth("mange", 120), nth("mange", 120) + 5, link);
}

} // namespace

// The RTF made a part at a time while the text changes between the parts is, byte for byte, the RTF of the text
// as it is at the end made at once. A change the writing can follow (a key typed, a paragraph split or joined, a
// word recoloured in a colour used before it) leaves what was written before the paragraph changed; one that
// reorders the colour or font tables, touches the first paragraph or the default format, starts again.
TEST(Rtf, TheRtfMadeInPartsWhileTheTextChangesIsTheRtfOfTheTextAtTheEnd) {
    struct Case {
        const char* change;
        int stepsBefore; // parts made before the change: 200 paragraphs looked at, then written one a part
        std::function<void(RichDocument&)> apply;
        int restarts;
        // Parts made after the change at most, one paragraph a part: what was left, and the paragraphs written
        // again from the one before the change until the writing comes back to what it had written after it.
        int partsAfter = 100000;
    };
    auto at = [](RichDocument& doc, const char* word, int n) {
        const std::string t = doc.Text();
        size_t found = 0;
        for (int i = 0; i <= n; ++i)
            found = t.find(word, i == 0 ? 0 : found + 1);
        return static_cast<int>(found);
    };
    constexpr int kWritten120 = 200 + 120; // the 200 paragraphs looked at, 120 written
    constexpr int kLeft = 80 + 4;          // the 80 paragraphs not written yet, and a few again
    const std::vector<Case> cases = {
        {"a letter typed in a paragraph written already", kWritten120,
         [&](RichDocument& d) { d.ReplaceRange(at(d, "chat", 50) + 2, at(d, "chat", 50) + 2, "x"); }, 0, kLeft},
        {"a letter typed in a paragraph not written yet", kWritten120,
         [&](RichDocument& d) { d.ReplaceRange(at(d, "chat", 150) + 2, at(d, "chat", 150) + 2, "x"); }, 0, kLeft},
        {"a letter typed while the paragraphs are looked at", 100,
         [&](RichDocument& d) { d.ReplaceRange(at(d, "chat", 50) + 2, at(d, "chat", 50) + 2, "x"); }, 0, 100 + 200 + 4},
        {"a paragraph split in two", kWritten120,
         [&](RichDocument& d) { d.ReplaceRange(at(d, "pomme", 70), at(d, "pomme", 70), "\r"); }, 0, kLeft + 1},
        {"two paragraphs joined", kWritten120,
         [&](RichDocument& d) { d.ReplaceRange(at(d, "verte", 80) + 5, at(d, "le", 81) + 3, ""); }, 0, kLeft},
        {"a word recoloured in a colour used before it", kWritten120,
         [&](RichDocument& d) {
             CharFormat red;
             red.mask = kCfmColor;
             red.textColor = Rgb(200, 0, 0);
             d.SetCharFormat(at(d, "chat", 40), at(d, "chat", 40) + 4, red);
         },
         0, kLeft},
        {"three changes one after the other", kWritten120,
         [&](RichDocument& d) {
             d.ReplaceRange(at(d, "chat", 30), at(d, "chat", 30), "gros ");
             d.ReplaceRange(at(d, "chat", 110), at(d, "chat", 110) + 4, "");
             d.ReplaceRange(at(d, "mange", 119), at(d, "mange", 119), "\r");
         },
         0},
        {"the only green word taken away", kWritten120,
         [&](RichDocument& d) { d.ReplaceRange(at(d, "chat", 60), at(d, "chat", 60) + 4, ""); }, 1},
        {"a word coloured in a colour new to the text", kWritten120,
         [&](RichDocument& d) {
             CharFormat yellow;
             yellow.mask = kCfmColor;
             yellow.textColor = Rgb(250, 250, 0);
             d.SetCharFormat(at(d, "chat", 100), at(d, "chat", 100) + 4, yellow);
         },
         1},
        {"a letter typed in the first paragraph", kWritten120, [&](RichDocument& d) { d.ReplaceRange(2, 2, "x"); }, 0},
        {"a letter typed before the first", kWritten120, [&](RichDocument& d) { d.ReplaceRange(0, 0, "x"); }, 1},
        {"the default format changed", kWritten120,
         [&](RichDocument& d) {
             CharFormat face;
             face.mask = kCfmFace;
             face.faceName = "Verdana";
             d.SetDefaultCharFormat(face);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        RichDocument doc;
        BuildColouredText(doc);
        const std::string before = doc.ToRtf();
        RtfInParts parts(doc);
        for (int i = 0; i < c.stepsBefore; ++i)
            ASSERT_FALSE(parts.Step(std::chrono::steady_clock::time_point::min()));
        c.apply(doc);
        ASSERT_TRUE(doc.ToRtf() != before);
        int steps = 0;
        while (!parts.Step(std::chrono::steady_clock::time_point::min()))
            ASSERT_LT(++steps, 100000);
        EXPECT_EQ(parts.Restarts(), c.restarts);
        EXPECT_LE(steps + 1, c.partsAfter);
        EXPECT_EQ(parts.Take(), doc.ToRtf());
    }

    // Changed once whole, before it is taken: it is made whole again, of the text as it is then.
    RichDocument doc;
    BuildColouredText(doc);
    RtfInParts parts(doc);
    while (!parts.Step(std::chrono::steady_clock::time_point::max())) {
    }
    doc.ReplaceRange(at(doc, "chat", 199), at(doc, "chat", 199), "gros ");
    EXPECT_EQ(parts.Take(), "");
    EXPECT_TRUE(parts.Step(std::chrono::steady_clock::time_point::max()));
    EXPECT_EQ(parts.Restarts(), 0);
    EXPECT_EQ(parts.Take(), doc.ToRtf());
}
