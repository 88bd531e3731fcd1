// Every whole-text treatment on one fixed document gives the very RTF it gave when its results were checked by
// hand, and one undo gives back the document it started from.
#include "adaptation_fixture.h"

#include "morello2/adaptation/treatments.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// A school text with the spellings the rules look at (silent endings, elisions, hyphen links, accents, capitals,
// digits, punctuation), a paragraph every 23 words.
std::string FixtureText(int words) {
    // The accented letters are Windows-1252 bytes written as hex escapes, the encoding the edit
    // control's GetText and SetText use in these tests. A hex escape takes in every hex digit that
    // follows it, so "année" has to be split: in one literal, \xE9 followed by e would read as a
    // single, too large escape. The order matters as much as the spellings, since words are picked
    // by index: inserting or moving one changes the whole text and with it the expected digests.
    static const char* kWords[] = {"Le",
                                   "petit",
                                   "chat",
                                   "mange",
                                   "des",
                                   "croquettes",
                                   "pendant",
                                   "que",
                                   "les",
                                   "enfants",
                                   "parlent",
                                   "au",
                                   "cheval",
                                   "dans",
                                   "la",
                                   "prairie",
                                   "premier",
                                   "matin",
                                   "d'hiver",
                                   "une",
                                   "histoire",
                                   "tr\xE8s",
                                   "longue",
                                   "\xE0",
                                   "voix",
                                   "haute",
                                   "et",
                                   "claire",
                                   "chantent",
                                   "ensemble",
                                   "bonheur",
                                   "obstacle",
                                   "maison",
                                   "beau",
                                   "poulet",
                                   "moment",
                                   "peut-\xEAtre",
                                   "chr\xE9tien",
                                   "fils",
                                   "ann\xE9"
                                   "e",
                                   "aujourd'hui",
                                   "compter",
                                   "sept",
                                   "poing",
                                   "huit",
                                   "test",
                                   "patient",
                                   "aller",
                                   "papiers",
                                   "dansent",
                                   "doigts",
                                   "temps",
                                   "nez",
                                   "pieds",
                                   "CHEVAL",
                                   "rhume",
                                   "12.5",
                                   "ennemi",
                                   "po\xE8me",
                                   "kaolin",
                                   "chaos",
                                   "oeil",
                                   "soleil",
                                   "vingt",
                                   "quelques",
                                   "sandwichs",
                                   "rythme",
                                   "huile",
                                   "respect",
                                   "gentil",
                                   "trois,",
                                   "fin!",
                                   "sc\xE8ne",
                                   "arbre",
                                   "construire",
                                   "hibou",
                                   "\xC9l\xE8ve",
                                   "\x9C"
                                   "uf",
                                   "cocktail",
                                   "ma_man"};
    // Taken from the array, so the modulo below stays within bounds when the list changes. It is
    // 80 now.
    constexpr int kCount = sizeof(kWords) / sizeof(kWords[0]);
    std::string t;
    for (int i = 0; i < words; ++i) {
        // Steps through the list by seven, plus one more at each fifth word, so neighbours vary
        // without any random source: i = 0 to 5 pick indexes 0, 7, 14, 21, 28 and 36, that is "Le
        // que la très chantent peut-être". The i / 5 term keeps a second round of 80 words from
        // repeating the first: i = 80 gives 576 % 80 = 16, not 0. With 400 words each entry occurs
        // at least once.
        t += kWords[(i * 7 + i / 5) % kCount];
        // The first matching rule wins. Word 23 (i = 22) ends a paragraph, i = 8 is followed by
        // two blanks and i = 12 by a tab. Where rules meet, the paragraph mark beats the double
        // blank (i = 206), and the double blank beats the tab (i = 116).
        t += (i + 1) % 23 == 0 ? "\r" : (i % 9 == 8 ? "  " : (i % 13 == 12 ? "\t" : " "));
    }
    return t;
}

// Lower-case hex digest, the form in which the table of cases stores its expected values.
std::string Md5(const std::string& s) {
    // fromRawData wraps the bytes of s without copying them. That holds here because the array is
    // used up within this expression, while s is still alive.
    return QCryptographicHash::hash(QByteArray::fromRawData(s.data(), static_cast<int>(s.size())),
                                    QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

// Keeps an RTF that differs from the expected one, for a look at what changed.
std::string Dump(const char* name, const std::string& rtf) {
    // Case names contain commas and blanks, so anything but a letter or digit becomes an
    // underscore: "syllables, bold" gives "syllables__bold". The cast is needed because isalnum is
    // undefined for negative char values.
    std::string file = std::string(name);
    for (char& ch : file)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    // The name depends on the case alone, so a later failure of the same case overwrites the
    // earlier file.
    const std::string path = QDir::tempPath().toStdString() + "/treatment-output-" + file + ".rtf";
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before its path is returned. Binary mode keeps the bytes equal to those that were
    // hashed.
    std::ofstream(path, std::ios::binary) << rtf;
    return path;
}

// One row of the table. The treatment is held as a callable because the entry points take
// different arguments; it runs on a freshly built document, with the selection already set.
struct OutputCase {
    const char* name;
    std::function<void(platform::RichEdit&)> run;
    platform::CharRange selection; // empty: the whole text
    const char* md5;               // of the RTF saved after the treatment
    int undoSteps = 1;             // two for a treatment followed by the reset
};

// Common starting point of the syllable cases: the mode and both colour sets are fixed here,
// everything else keeps the defaults of SyllableOptions, so a change of those defaults shows up in
// the digests. In each set the first two colours alternate over the syllables and the third goes
// to the silent letters.
SyllableOptions Syllables(int mode) {
    SyllableOptions o;
    o.mode = mode;
    o.textColours = {kRed, kBlue, kGrey};
    o.backColours = {platform::Rgb(255, 255, 200), platform::Rgb(200, 255, 255), platform::Rgb(230, 230, 230)};
    return o;
}

// Adds a reproducible document to the common fixture. The digests cover the complete RTF, so any
// change to the text, the offsets or the formatting below changes the expected value of every
// case.
class TreatmentOutputTest : public AdaptationTest {
protected:
    // The fixture: the text with some formatting of its own (bold, a colour, a dotted underline, a protected
    // word, a picture) and a table with lists and a note, as a teacher's worksheet brings.
    void MakeDocument() {
        edit->SetTargetDevice(1); // lines are paragraphs: the same lines whatever fonts the machine has
        edit->SetText(FixtureText(400));
        // Each format sets its mask to the attributes it means to change, so ranges can overlap:
        // characters 120 to 160 end up both bold and green on a tinted ground, which makes the
        // treatments deal with mixed formatting inside one stretch.
        platform::CharFormat bold;
        bold.mask = platform::kCfmBold;
        bold.effects = platform::kCfeBold;
        edit->SetCharFormatRange(40, 160, bold);
        platform::CharFormat green;
        green.mask = platform::kCfmColor | platform::kCfmBackColor;
        green.textColor = platform::Rgb(0, 128, 0);
        green.backColor = platform::Rgb(255, 240, 240);
        edit->SetCharFormatRange(120, 300, green);
        platform::CharFormat dotted;
        dotted.mask = platform::kCfmUnderlineType;
        dotted.underlineType = 0x14;
        edit->SetCharFormatRange(500, 620, dotted);
        platform::CharFormat locked;
        locked.mask = platform::kCfmProtected;
        locked.effects = platform::kCfeProtected;
        edit->SetCharFormatRange(700, 720, locked);
        // Drawn in memory, so the picture needs no file. It goes in at 900, behind all the
        // formatted ranges, and therefore shifts none of them.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        edit->Document().InsertPicture(900, picture);
        std::ifstream in(std::string(TELLARO_TEST_DATA_DIR) + "/richedit/libreoffice-worksheet.rtf", std::ios::binary);
        std::stringstream rtf;
        rtf << in.rdbuf();
        // The worksheet is appended at the very end, so the character positions used above and in
        // the selections of the cases still point into the generated text.
        const int end = edit->GetTextLength();
        ASSERT_TRUE(edit->Document().InsertRtf(end, end, rtf.str()).ok);
        // Must come last. Building the document leaves undo steps of its own; with them still in
        // the buffer, the test could not tell whether a treatment made exactly one step, and
        // CanUndo would stay true after the undo.
        edit->EmptyUndoBuffer();
        edit->SetModify(false);
    }
};

} // namespace

// Runs each row on a new copy of the document and compares three RTF snapshots: before the
// treatment, after it, and after the undo.
TEST_F(TreatmentOutputTest, EachTreatmentGivesTheSameRtfAndOneUndoGivesBackTheDocument) {
    using platform::RichEdit;
    const platform::ColorRef pink = platform::Rgb(255, 0, 255), yellow = platform::Rgb(255, 255, 0);
    // Builds the callable for a syllable case. The returned lambda copies mode and more, because
    // it runs long after this call has ended. An empty more is skipped and leaves the options of
    // Syllables(mode) as they are.
    const auto syllables = [](int mode, const std::function<void(SyllableOptions&)>& more = {}) {
        return [mode, more](RichEdit& e) {
            SyllableOptions o = Syllables(mode);
            if (more) more(o);
            CutSyllablesWith(e, 1, 1, o);
        };
    };
    // ColourComplexSounds gets only the document, so its settings are made through the controls of
    // the window. The window pointer is read when the case runs, not when the table is built,
    // because the loop replaces the windows before each case.
    const auto sounds = [](int displayMode) {
        return [displayMode](RichEdit& e) {
            ComplexSoundsWindow->Click(soundid::kSelectAll);
            ComplexSoundsWindow->Choose(soundid::kDisplayMode, displayMode);
            ColourComplexSounds(e);
        };
    };
    // The inner lambda captures by copy: style, useText and useBack are parameters of the outer
    // call and would be gone by the time the case runs. For example letters(3, 0, 1) is style 3
    // with the text colour off and the highlight on.
    const auto letters = [&](int style, int useText, int useBack) {
        return [=](RichEdit& e) { ColourConsonantsVowels(e, style, useText, useBack, kRed, kBlue, yellow, pink, 1); };
    };
    // An empty selection leaves the treatment to the whole text. The digests belong to this
    // fixture and to these colours, and a change in how RTF is written alters them as well, even
    // if the treatments behave the same.
    const OutputCase cases[] = {
        {"syllables, colours", syllables(0), {}, "bf699fd592ae2db461006d592a609d7c"},
        {"syllables, signalling", syllables(1), {}, "60818914777022d37957c0225c2c00c7"},
        {"syllables, bold", syllables(2), {}, "a9e11195914537a9535f968bb7ba2279"},
        {"syllables, underline", syllables(3), {}, "d6354fc56ed83197c66ad4010003fc1d"},
        {"syllables, colours and bold", syllables(4), {}, "b5ae45acfbbd5315532fc10aad34a0d3"},
        {"syllables, colours and underline", syllables(5), {}, "628a7cb89ef0a924997de92bf7e63a75"},
        {"syllables, bold and underline", syllables(6), {}, "0338982bbd7f0d32eb95b0369bb1e357"},
        {"syllables, all three", syllables(7), {}, "0a75517c387ba82ef00f848b1c0c90c3"},
        {"syllables, text colour only, endings only",
         syllables(0,
                   [](SyllableOptions& o) {
                       o.useBack = false;
                       o.endingsOnly = true;
                   }),
         {},
         "080081cde7f00347ec37acb295fd17b3"},
        {"syllables, no silent letters, kept doubles",
         syllables(4,
                   [](SyllableOptions& o) {
                       o.silentLetters = false;
                       o.colourSyllables = false;
                       o.splitDoubles = false;
                   }),
         {},
         "341a5de0b952f2f5144dbdc4f4281a16"},
        {"syllables, separators",
         syllables(0, [](SyllableOptions& o) { o.insertSeparators = true; }),
         {},
         "bfbe33c04c208bf7d98bf6bab0ba9e6a"},
        {"syllables, selection", syllables(0), {333, 1555}, "9d6a3148764fdb09fa52fa021b518bc1"},
        {"syllables, then reset",
         [&](RichEdit& e) {
             // The separator is the underscore, which the fixture also contains in "ma_man", so
             // the reset meets both inserted underscores and one that belongs to the text.
             SyllableOptions o = Syllables(7);
             o.insertSeparators = true;
             o.separator = '_';
             CutSyllablesWith(e, 1, 1, o);
             // Frees the guard, so the reset starts as a treatment of its own. Together the two
             // calls leave two undo steps, hence the 2 at the end of this row.
             g_treatmentRunning = 0;
             ResetFormatting(e);
         },
         {},
         "a7184c01111ecf83bc6432c94a4fcccd",
         2},
        {"profile syllables with a separator",
         [&](RichEdit& e) { ApplyProfileSyllableColours(e, 5, 1, 1, pink, yellow, kGrey, kBlue, kRed, kBlack, 1, 3); },
         {},
         "8a6a60c9994259ae855dcc1a793e622f"},
        {"complex sounds, colour", sounds(0), {}, "6cc949e321eb0a8aed1b8adc976e0991"},
        {"complex sounds, bold", sounds(1), {}, "01171373398fd3eaee590270a1248080"},
        {"complex sounds, underline", sounds(2), {}, "47a3c31888d663bf6a35326177212862"},
        {"complex sounds, bold and underline", sounds(3), {}, "6a87d0fa7aae6f08d6e012ffb0f1ac85"},
        {"complex sound of a profile",
         [&](RichEdit& e) { ColourComplexSoundsEx(e, "ou", 5, 1, 0, pink, yellow, 1); },
         {},
         "c3084b85ee86708e2556bad252f80ee6"},
        {"consonants and vowels, colours", letters(0, 1, 1), {}, "5a1e1003a8e0846d820f8450a53ab6a2"},
        {"consonants and vowels, bold, text only", letters(1, 1, 0), {}, "e404624f25c950ce5ea061b712dbe438"},
        {"consonants and vowels, underline, highlight only", letters(3, 0, 1), {}, "dd0c3b64a984676d841ff48533842af1"},
        {"consonants and vowels, all three", letters(7, 1, 1), {}, "5f36338726f2cd26bec4f472189dd19c"},
        {"consonants and vowels, style only", letters(4, 0, 0), {}, "eeb6373d6b3343046b7c213b0f2fe94e"},
        {"consonants and vowels, selection", letters(0, 1, 1), {10, 2000}, "61657b5d964c2f6dbe2f4a8ff4c9e99b"},
        {"two line colours",
         [&](RichEdit& e) { AlternateLineColours2(e, kRed, yellow, kBlue, pink); },
         {},
         "e70f94040f3a063db8e0b9b1fce0a5b1"},
        {"three line colours of a selection",
         [&](RichEdit& e) { AlternateLineColours3(e, kRed, yellow, kBlue, pink, kGrey, kBlack); },
         {480, 1700},
         "14e39efa690432d6f7d6bcaecb486287"},
        {"profile lines, underlined first colour",
         [&](RichEdit& e) { AlternateLineColours2Ex(e, 1, 1, 0, kRed, kBlue, yellow, pink, 1); },
         {},
         "e9cea6fe1c9e54d3053cad13dfeb629a"},
        {"profile lines, three colours",
         [&](RichEdit& e) { AlternateLineColours3Ex(e, 0, 0, 1, kRed, kBlue, kGrey, yellow, pink, kBlack, 0); },
         {},
         "84b26166d9f431c4b6b2d76bcebd8c83"},
        {"alternating underlines",
         [](RichEdit& e) { AlternateLineUnderlines(e, 0); },
         {},
         "2b97b6ec60c75fdea5886ee6caddf9f7"},
        {"word spacing, one pass",
         [](RichEdit& e) { ApplyWordSpacingFromLevel(e, 2); },
         {},
         "03416bac9a4a4932f57146789767b955"},
        {"word spacing, two passes",
         [](RichEdit& e) { SetWordSpacingLevel(e, 3); },
         {},
         "76686198835ad46b513c273eb3012bda"},
        {"line spacing", [](RichEdit& e) { ApplyLineSpacing(e, 2, 1); }, {}, "df86174660cd25acc1eced32f4361926"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // State and windows are rebuilt for every case, since a case may change controls, as the
        // complex sound cases do. Without this a result would depend on the rows run before it.
        ResetTreatmentState();
        DestroyColouringWindows();
        CreateColouringWindows();
        MakeDocument();
        // Taken after the document is complete and before the selection is set: this is the exact
        // text the undo has to restore.
        const std::string before = edit->StreamOutRtf();
        // A row with {} fails this test, so no selection is made for it.
        if (c.selection.max > c.selection.min) edit->SetSel(c.selection);
        c.run(*edit);
        const std::string after = edit->StreamOutRtf();
        // Catches a treatment that did nothing, for instance because it refused to start, and
        // reports that more clearly than a digest mismatch would.
        EXPECT_NE(after, before);
        // The message is evaluated only when the comparison fails, so Dump writes no file for a
        // case that passes.
        EXPECT_EQ(Md5(after), c.md5) << "the RTF is in " << Dump(c.name, after);
        for (int step = 0; step < c.undoSteps; ++step) {
            // A fatal check: when a step is missing the test ends here and the remaining rows are
            // not run, whereas the EXPECT checks let the loop go on.
            ASSERT_TRUE(edit->CanUndo());
            edit->Undo();
        }
        // The whole RTF is compared, so the table, the picture and the formatting that was there
        // before must come back as well as the letters.
        EXPECT_EQ(edit->StreamOutRtf(), before) << "one undo gives back the document";
        // The buffer was emptied before the treatment, so a step still left here means the
        // treatment was recorded in more pieces than undoSteps allows.
        EXPECT_FALSE(edit->CanUndo()) << "the treatment is one undo step";
    }
}
