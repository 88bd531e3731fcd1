// Format batches: the changes noted and written together leave every character as the same calls one by one.
#include "platform/richedit/rich_document.h"
#include "platform/richedit/rich_edit.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

using namespace platform;

namespace {

std::string Worksheet() {
    std::ifstream in(std::string(TELLARO_TEST_DATA_DIR) + "/richedit/libreoffice-worksheet.rtf", std::ios::binary);
    std::stringstream rtf;
    rtf << in.rdbuf();
    return rtf.str();
}

// A text with paragraphs, a picture, a protected word and, at its end, a table with lists and a note.
void Fill(RichDocument& doc) {
    std::string t;
    for (int i = 0; i < 120; ++i)
        t += (i % 17 == 16) ? "fin.\r" : "mot" + std::to_string(i % 10) + (i % 5 == 4 ? "  " : " ");
    doc.SetText(t);
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    doc.InsertPicture(50, picture);
    CharFormat locked;
    locked.mask = kCfmProtected;
    locked.effects = kCfeProtected;
    doc.SetCharFormat(200, 210, locked);
    const int end = doc.Length();
    ASSERT_TRUE(doc.InsertRtf(end, end, Worksheet()).ok);
}

// One of a few changes of several kinds: colours, styles, underline types, sizes, fonts, protection.
CharFormat Change(std::mt19937& rng) {
    CharFormat f;
    switch (rng() % 7) {
    case 0:
        f.mask = kCfmColor;
        f.textColor = Rgb(static_cast<int>(rng() % 3) * 100, 0, 200);
        break;
    case 1:
        f.mask = kCfmBackColor | kCfmColor | kCfmProtected;
        f.backColor = Rgb(255, 255, static_cast<int>(rng() % 2) * 200);
        f.textColor = Rgb(0, 90, 0);
        break;
    case 2:
        f.mask = kCfmBold | kCfmItalic;
        f.effects = (rng() % 2) ? kCfeBold : kCfeItalic;
        break;
    case 3:
        f.mask = kCfmUnderline | kCfmUnderlineType;
        f.effects = (rng() % 2) ? kCfeUnderline : 0;
        f.underlineType = (rng() % 2) ? kCfuSingle : 0x51;
        break;
    case 4:
        f.mask = kCfmSize;
        f.height = 200 + static_cast<int>(rng() % 3) * 80;
        break;
    case 5:
        f.mask = kCfmFace;
        f.faceName = (rng() % 2) ? "Verdana" : "Courier New";
        break;
    default:
        f.mask = kCfmUnderlineType;
        f.underlineType = 0x14;
        break;
    }
    return f;
}

void ExpectSameFormats(const RichDocument& a, const RichDocument& b) {
    ASSERT_EQ(a.Length(), b.Length());
    for (int p = 0; p <= a.Length(); ++p)
        ASSERT_EQ(a.CharFormatAt(p), b.CharFormatAt(p)) << "at " << p;
}

} // namespace

// Changes in text order, going back over a word, and across paragraphs, table cells and the note, with reads
// and edits between them: the batch ends with the very document the calls one by one give, and the reads
// through it see what the calls one by one would have written.
TEST(FormatBatch, EndsAsTheCallsOneByOne) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        RichDocument one, batched;
        Fill(one);
        Fill(batched);
        std::mt19937 rng(seed);
        batched.BeginFormatBatch();
        int pos = 0;
        for (int step = 0; step < 400; ++step) {
            const int len = one.Length();
            int start, end;
            const unsigned kind = rng() % 10;
            if (kind < 6) { // on from the last one, as a treatment goes
                start = std::min(len, pos + static_cast<int>(rng() % 4));
                end = std::min(len, start + 1 + static_cast<int>(rng() % 9));
                pos = end;
            } else if (kind < 8) { // back over the last few characters
                start = std::max(0, pos - 1 - static_cast<int>(rng() % 12));
                end = std::min(len, start + 1 + static_cast<int>(rng() % 6));
            } else if (kind < 9) { // anywhere, long
                start = static_cast<int>(rng() % static_cast<unsigned>(len));
                end = std::min(len, start + static_cast<int>(rng() % 300));
            } else { // anywhere, one character
                start = static_cast<int>(rng() % static_cast<unsigned>(len));
                end = start + 1;
            }
            if (pos >= len) pos = 0;
            const CharFormat change = Change(rng);
            one.SetCharFormat(start, end, change);
            batched.SetCharFormat(start, end, change);
            if (step % 23 == 0) {
                const int at = static_cast<int>(rng() % static_cast<unsigned>(len));
                ASSERT_EQ(batched.CharFormatAt(at), one.CharFormatAt(at)) << "read at " << at;
                ASSERT_EQ(batched.GetCharFormat(at, std::min(len, at + 40)),
                          one.GetCharFormat(at, std::min(len, at + 40)));
                ASSERT_EQ(batched.GetCharFormat(at, at), one.GetCharFormat(at, at));
            }
            if (step % 97 == 96) { // an edit of the text in the middle of the batch
                const int at = static_cast<int>(rng() % static_cast<unsigned>(len));
                ASSERT_EQ(one.ReplaceRange(at, at, "+", true, false), batched.ReplaceRange(at, at, "+", true, false));
            }
        }
        batched.EndFormatBatch();
        EXPECT_FALSE(batched.InFormatBatch());
        ExpectSameFormats(one, batched);
        EXPECT_EQ(batched.ToRtf(), one.ToRtf());
    }
}

// A treatment's batch in the control: nothing is written until it ends, the lines asked for meanwhile see the
// changes, and the whole of it is one undo step that gives back the document.
TEST(FormatBatch, InTheControlIsOneUndoStep) {
    RichEdit edit;
    edit.resize(400, 300);
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += (i % 30 == 29) ? "fin\r" : "le chat dort ";
    edit.SetText(text);
    const std::string before = edit.StreamOutRtf();
    edit.SetRedraw(false);
    edit.Document().BeginFormatBatch();
    CharFormat red;
    red.mask = kCfmColor;
    red.textColor = Rgb(255, 0, 0);
    CharFormat bold;
    bold.mask = kCfmBold;
    bold.effects = kCfeBold;
    for (int p = 0; p + 2 < edit.GetTextLength(); p += 3)
        edit.SetCharFormatRange(p, p + 2, (p / 3) % 2 ? red : bold);
    EXPECT_EQ(edit.GetCharFormatAt(3).textColor, Rgb(255, 0, 0));
    EXPECT_TRUE(edit.GetCharFormatAt(0).effects & kCfeBold);
    EXPECT_GT(edit.GetLineCount(), 1); // a layout query writes the changes first
    for (int p = 1; p + 2 < edit.GetTextLength(); p += 7)
        edit.SetCharFormatRange(p, p + 1, red);
    edit.Document().EndFormatBatch();
    edit.SetRedraw(true);
    const std::string after = edit.StreamOutRtf();
    EXPECT_NE(after, before);
    ASSERT_TRUE(edit.CanUndo());
    edit.Undo();
    EXPECT_EQ(edit.StreamOutRtf(), before);
    EXPECT_FALSE(edit.CanUndo());
    edit.Redo();
    EXPECT_EQ(edit.StreamOutRtf(), after);
}

// Written a part at a time, each part laid out before the events run, a batch leaves the text as written at once,
// in one undo step; formats given across characters outside the code page keep every position right.
TEST(FormatBatch, WrittenInPartsEndsAsWrittenAtOnceInOneUndoStep) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += (i % 40 == 39) ? "fin\r" : "le chat dort ";
    QString unicode = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
    for (int at = 1000; at < unicode.size(); at += 5000)
        unicode.insert(at, QString::fromUcs4(U"\U0001F600"));
    RichEdit once, inParts;
    for (RichEdit* edit : {&once, &inParts}) {
        edit->resize(400, 300);
        edit->Document().SetTextUnicode(unicode);
    }
    const std::string before = once.StreamOutRtf();
    CharFormat red;
    red.mask = kCfmColor;
    red.textColor = Rgb(255, 0, 0);
    CharFormat bold;
    bold.mask = kCfmBold;
    bold.effects = kCfeBold;
    int parts = 0;
    for (RichEdit* edit : {&once, &inParts}) {
        edit->SetRedraw(false);
        edit->Document().BeginFormatBatch();
        for (int p = 0; p + 2 < edit->GetTextLength(); p += 3)
            edit->SetCharFormatRange(p, p + 2, (p / 3) % 2 ? red : bold);
        if (edit == &inParts) edit->Document().FlushFormatBatchInParts([&] { ++parts; });
        edit->Document().EndFormatBatch();
        edit->SetRedraw(true);
    }
    EXPECT_GT(parts, 2);
    const std::string rtf = inParts.StreamOutRtf();
    ASSERT_EQ(rtf, once.StreamOutRtf());
    // Positions map to Qt's as in the same text read afresh.
    RichDocument fresh;
    ASSERT_TRUE(fresh.LoadRtf(rtf).ok);
    ASSERT_EQ(fresh.Length(), inParts.GetTextLength());
    for (int p = 0; p <= fresh.Length(); p += 97)
        ASSERT_EQ(inParts.Document().ToQt(p), fresh.ToQt(p)) << p;
    ASSERT_TRUE(inParts.CanUndo());
    inParts.Undo();
    EXPECT_EQ(inParts.StreamOutRtf(), before);
}

// The events let through between the parts may close the text or give it a new one: the writes stop there, and
// what the batch noted for the old text never reaches the new one.
TEST(FormatBatch, WritingInPartsStopsWhenTheTextIsClosedOrReplaced) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += (i % 40 == 39) ? "fin\r" : "le chat dort ";
    CharFormat red;
    red.mask = kCfmColor;
    red.textColor = Rgb(255, 0, 0);
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "replaced");
        auto* edit = new RichEdit;
        edit->resize(400, 300);
        edit->SetText(text);
        edit->SetRedraw(false);
        edit->Document().BeginFormatBatch();
        for (int p = 0; p + 2 < edit->GetTextLength(); p += 3)
            edit->SetCharFormatRange(p, p + 2, red);
        int parts = 0;
        const bool whole = edit->Document().FlushFormatBatchInParts([&] {
            ++parts;
            if (parts > 1) return;
            if (closed) {
                delete edit;
                edit = nullptr;
            } else {
                edit->SetText("un texte neuf, bien plus court");
            }
        });
        EXPECT_FALSE(whole);
        EXPECT_EQ(parts, 1) << "no part is written after the text went";
        if (!edit) continue;
        edit->Document().EndFormatBatch();
        edit->SetRedraw(true);
        EXPECT_EQ(edit->GetText(), "un texte neuf, bien plus court");
        EXPECT_NE(edit->GetCharFormatAt(4).textColor, Rgb(255, 0, 0));
        // The new text is edited on: nothing of the writing that stopped follows its changes any more.
        for (int k = 0; k < 50; ++k) {
            edit->SetSel(3, 3);
            edit->ReplaceSel("ab");
        }
        EXPECT_EQ(edit->GetTextLength(), 30 + 100);
        delete edit;
    }
}

// The events let through between the parts may change the text ahead of the writes or behind them: every
// character that was there before keeps the format the batch gave it, and what the change put in keeps its own.
TEST(FormatBatch, WritingInPartsFollowsTheTextChangedBetweenTheParts) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += (i % 40 == 39) ? "fin\r" : "le chat dort ";
    CharFormat red;
    red.mask = kCfmColor;
    red.textColor = Rgb(255, 0, 0);
    CharFormat bold;
    bold.mask = kCfmBold;
    bold.effects = kCfeBold;
    auto formatAll = [&](RichEdit& edit) {
        for (int p = 0; p + 2 < edit.GetTextLength(); p += 3)
            edit.SetCharFormatRange(p, p + 2, (p / 3) % 2 ? red : bold);
    };
    RichEdit once;
    once.SetText(text);
    once.Document().BeginFormatBatch();
    formatAll(once);
    once.Document().EndFormatBatch();

    struct Case {
        const char* name;
        int at, removed;
        const char* inserted;
    };
    const int length = static_cast<int>(text.size());
    for (const Case& change :
         {Case{"inserted ahead", length * 3 / 4, 0, "XYZ "}, Case{"removed ahead", length / 2 + 1, 7, ""},
          Case{"replaced ahead", length / 2, 5, "un mot plus long"}, Case{"inserted behind", 10, 0, "XYZ "}}) {
        SCOPED_TRACE(change.name);
        RichEdit edit;
        edit.resize(400, 300);
        edit.SetText(text);
        edit.SetRedraw(false);
        edit.Document().BeginFormatBatch();
        formatAll(edit);
        int parts = 0;
        const bool whole = edit.Document().FlushFormatBatchInParts([&] {
            if (parts++ == 0)
                edit.Document().ReplaceRange(change.at, change.at + change.removed, change.inserted, true, false);
        });
        edit.Document().EndFormatBatch();
        edit.SetRedraw(true);
        EXPECT_TRUE(whole);
        ASSERT_GT(parts, 2);
        const int added = static_cast<int>(std::strlen(change.inserted));
        ASSERT_EQ(edit.GetTextLength(), length - change.removed + added);
        for (int p = 0; p < edit.GetTextLength(); ++p) {
            if (p >= change.at && p < change.at + added) continue; // the change's own text
            const int before = p < change.at ? p : p - added + change.removed;
            const CharFormat got = edit.Document().CharFormatAt(p), want = once.Document().CharFormatAt(before);
            ASSERT_EQ(got.textColor, want.textColor) << p;
            ASSERT_EQ(got.effects & kCfeBold, want.effects & kCfeBold) << p;
        }
    }
}

// A new text or file drops what a batch had noted for the old one.
TEST(FormatBatch, ANewTextDropsTheNotes) {
    RichDocument doc;
    doc.SetText("un deux trois");
    doc.BeginFormatBatch();
    CharFormat red;
    red.mask = kCfmColor;
    red.textColor = Rgb(255, 0, 0);
    doc.SetCharFormat(0, 5, red);
    doc.SetText("quatre cinq");
    doc.EndFormatBatch();
    EXPECT_EQ(doc.CharFormatAt(0), doc.CharFormatAt(8));
    EXPECT_NE(doc.CharFormatAt(0).textColor, Rgb(255, 0, 0));
}

// A run of blanks made longer or shorter ends as a replacement of the run would leave it: same text, and every
// blank in the format of the run's first one; a run touching protected text is refused; what is not a run of
// one character goes the long way.
TEST(ResizeRun, EndsAsTheReplacementOfTheRun) {
    struct Case {
        const char* text;
        int start, end, count;
    };
    const Case cases[] = {
        {"un deux", 2, 3, 3},     {"un   deux", 2, 5, 1},  {"un  deux", 2, 4, 2}, {"un   deux", 2, 5, 0},
        {"un \r deux", 2, 5, 2},  {"un deux", 0, 2, 3},    {"   ", 0, 3, 5},      {"a b", 1, 2, 4},
        {"verrou  ici", 6, 8, 1}, {"tres  loin", 4, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RichDocument replaced, resized;
        for (RichDocument* d : {&replaced, &resized}) {
            d->SetText(c.text);
            CharFormat red;
            red.mask = kCfmColor | kCfmBold;
            red.textColor = Rgb(255, 0, 0);
            red.effects = kCfeBold;
            d->SetCharFormat(c.start + 1, c.end + 1, red); // the blanks of a run in two formats
            if (std::string(c.text).rfind("verrou", 0) == 0) {
                CharFormat locked;
                locked.mask = kCfmProtected;
                locked.effects = kCfeProtected;
                d->SetCharFormat(0, 7, locked);
            }
        }
        const std::string run(static_cast<size_t>(c.count), ' ');
        const bool a = replaced.ReplaceRange(c.start, c.end, run, true, true);
        const bool b = resized.ResizeRun(c.start, c.end, ' ', c.count);
        EXPECT_EQ(a, b);
        EXPECT_EQ(resized.Text(), replaced.Text());
        ExpectSameFormats(replaced, resized);
        EXPECT_EQ(resized.ToRtf(), replaced.ToRtf());
    }
}
