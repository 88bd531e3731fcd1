// The syllable treatment through the syllable window and a real document: cuts, separators, colours, silent
// letters, the stop request.
#include "adaptation_fixture.h"

#include "morello2/adaptation/treatments.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_tables.h"
#include "support/bounded_wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace {

class SyllableTest : public AdaptationTest {
protected:
    void SetUp() override {
        AdaptationTest::SetUp();
        GetColouringActions().syllableImpregnation = [this] {
            CutSyllables(*edit, 1, 1);
            ++runs;
        };
    }
    // "Exécuter" of the syllable window: the picture flashes, then the treatment runs.
    void Execute() {
        const int before = runs;
        ConfigWindow->Click(cfgid::kRun);
        ASSERT_TRUE(tellaro_test::WaitFor([&] { return runs > before; })) << "the treatment did not run";
    }
    void InsertSeparators(int item) {
        Tick(ConfigWindow, cfgid::kInsertSeparators, true);
        ConfigWindow->Choose(cfgid::kSeparator, item);
    }
    int runs = 0;
};

struct CutCase {
    const char* word;
    bool split;
    const char* expected;
};

} // namespace

// The cut of the rules, before the language engine's exceptions move boundaries of known spellings.
TEST(SyllableCut, RulesBeforeExceptions) {
    const CutCase cases[] = {
        {"ami", true, "a#mi"},
        {"cheval", true, "che#val"},
        {"parti", true, "par#ti"},
        {"câble", true, "câ#ble"},
        {"obstacle", true, "obs#ta#cle"},
        {"belle", false, "be#lle"},
        {"belle", true, "bel#le"},
        {"payer", true, "payer"},
        {"payer", false, "payer"},
        {"polyester", true, "po#lyes#ter"},
        {"canyon", true, "ca#nyon"},
        {"magyar", true, "ma#gyar"},
        {"ennemi", false, "enn#e#mi"},
        {"année", false, "a#nnée"},
        {"année", true, "a#nnée"},
        {"poème", true, "po#è#me"},
        {"kaolin", true, "ka#o#lin"},
        {"chaos", true, "chaos"},
        {"une", true, "une"},
        {"elles", true, "elles"},
        {"la", true, "la"},
        {"synchrone", true, "syn#chro#ne"},
        {"arthrose", true, "ar#thro#se"},
        {"instruire", true, "ins#trui#re"},
        {"astre", true, "as#tre"},
        {"ombre", true, "om#bre"},
        {"souffrir", false, "souf#frir"},
        {"aphrodite", true, "a#phro#di#te"},
        {"anchois", true, "an#chois"},
        {"descendre", true, "des#cen#dre"},
        {"maïs", true, "ma#ïs"},
        {"noël", true, "no#ël"},
        {"aéroport", true, "a#é#ro#port"},
        {"canapé", true, "ca#na#pé"},
        {"CHEVAL", true, "che#val"},
    };
    for (const CutCase& c : cases) {
        SyllableOptions o;
        o.splitDoubles = c.split;
        EXPECT_EQ(platform::Cp1252ToUtf8(MarkSyllablesBeforeExceptions(platform::Utf8ToCp1252(c.word), o)), c.expected)
            << c.word << " split " << c.split;
    }
}

TEST(SyllableCut, SegmentReturnsTheReversedMarkedForm) {
    platform::RichEdit edit;
    edit.SetText("canap\xE9");
    SyllableOptions o;
    o.separator = '+';
    EXPECT_EQ(SegmentSyllables(edit, "canap\xE9", 0, 0, o), "\xE9p+an+ac");
    EXPECT_EQ(edit.GetCharFormatAt(0).textColor, kBlack); // mark 0 leaves the document alone
}

// The examples through the window's controls and a document: the separators show where each word was cut.
TEST_F(SyllableTest, CutsShownInTheDocument) {
    InsertSeparators(1); // "+"
    const CutCase cases[] = {
        {"ami", true, "a+mi"},
        {"cheval", true, "che+val"},
        {"parti", true, "par+ti"},
        {"câble", true, "câ+ble"},
        {"belle", false, "be+lle"},
        {"belle", true, "bel+le"},
        {"payer", true, "payer"},
        {"ennemi", false, "enn+e+mi"},
        {"année", false, "a+nnée"},
        {"poème", true, "po+è+me"},
        {"kaolin", true, "ka+o+lin"},
        {"chaos", true, "chaos"},
        {"une elles", true, "une elles"},
        {"l'ami", true, "l'a+mi"},
        {"Le cheval parti", true, "Le che+val par+ti"},
    };
    for (const CutCase& c : cases) {
        Tick(ConfigWindow, cfgid::kSplitDoubles, c.split);
        SetText(c.word);
        Execute();
        EXPECT_EQ(TextUtf8(), c.expected) << c.word << " split " << c.split;
    }
}

TEST_F(SyllableTest, SeparatorOfTheCombo) {
    InsertSeparators(0);
    SetText("cheval");
    Execute();
    EXPECT_EQ(TextUtf8(), "che_val");
    InsertSeparators(6);
    SetText("cheval");
    Execute();
    EXPECT_EQ(edit->GetText(), "che\x95val");
    // The separators were inserted in black on the page colour, without style.
    const platform::CharFormat f = edit->GetCharFormatAt(3);
    EXPECT_EQ(f.textColor, kBlack);
    EXPECT_FALSE(f.effects & platform::kCfeBold);
    // The reset takes them out again and gives the text its plain colours back.
    ResetFormatting(*edit);
    EXPECT_EQ(edit->GetText(), "cheval");
    EXPECT_EQ(TextColourAt(0), kBlack);
}

TEST_F(SyllableTest, AlternatingColoursAndSilentLetters) {
    SetText("cheval chantent petit");
    Execute();
    // che red, val blue
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextColourAt(i), kRed) << i;
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(TextColourAt(i), kBlue) << i;
    EXPECT_EQ(TextColourAt(6), kBlack); // the blank is untouched
    // chantent with no dictionary entry reads as a verb: its final nt is silent
    EXPECT_EQ(TextColourAt(7 + 6), kGrey);
    EXPECT_EQ(TextColourAt(7 + 7), kGrey);
    EXPECT_NE(TextColourAt(7 + 5), kGrey);
    // petit: final t silent
    EXPECT_EQ(TextColourAt(16 + 4), kGrey);
}

TEST_F(SyllableTest, SilentLetterExamples) {
    g_entryWords.Clear();
    g_entryWords.Append(LetterIndex('m'), "moment");
    InsertSeparators(1);
    SetText("chrétien fils Sandwich août premier moment");
    Execute();
    const std::string t = edit->GetText();
    ASSERT_EQ(platform::Cp1252ToUtf8(t), "chré+tien fils Sand+wich août pre+mier mo+ment");
    auto at = [&](const char* piece, int offset) {
        return static_cast<int>(t.find(platform::Utf8ToCp1252(piece))) + offset;
    };
    EXPECT_EQ(TextColourAt(at("chr", 1)), kGrey); // the h of chrétien, after its separator
    EXPECT_EQ(TextColourAt(at("chr", 2)), kRed);  // not the r
    EXPECT_EQ(TextColourAt(at("fils", 2)), kGrey);
    EXPECT_NE(TextColourAt(at("fils", 3)), kGrey);
    EXPECT_NE(TextColourAt(at("wich", 3)), kGrey);                       // Sandwich keeps its h
    EXPECT_NE(TextColourAt(at("oût", 2)), kGrey);                        // août keeps its t
    EXPECT_EQ(TextColourAt(at("mier", 3)), kGrey);                       // premier: the r
    EXPECT_EQ(TextColourAt(at("mier", 2)), TextColourAt(at("mier", 1))); // the e takes the colour of the i
    EXPECT_EQ(TextColourAt(at("ment", 3)), kGrey);                       // moment: its t only
    EXPECT_NE(TextColourAt(at("ment", 2)), kGrey);
    g_entryWords.Clear();
}

TEST_F(SyllableTest, EndingsOnlyKeepsInnerLetters) {
    SetText("bonheur");
    Execute();
    EXPECT_EQ(TextColourAt(3), kGrey);
    Tick(ConfigWindow, cfgid::kEndingsOnly, true);
    SetText("bonheur");
    Execute();
    EXPECT_EQ(TextColourAt(3), kBlue); // heur is the second syllable
}

TEST_F(SyllableTest, HyphenLinkedConsonantIsPronounced) {
    SetText("peut-être peut");
    Execute();
    EXPECT_EQ(TextColourAt(3), kBlack);
    EXPECT_EQ(TextColourAt(13), kGrey);
}

// A letter before an apostrophe is pronounced with the next word: "d'une", "aujourd'hui" keep their d, with the
// straight and the typographic apostrophe, also when separators go into the text; a d ending a word stays silent.
TEST_F(SyllableTest, ElidedWordsHaveNoSilentEnding) {
    for (bool separators : {false, true}) {
        SCOPED_TRACE(separators);
        if (separators)
            InsertSeparators(1);
        else
            Tick(ConfigWindow, cfgid::kInsertSeparators, false);
        SetText("d'une d’un d'apprendre aujourd'hui grand");
        Execute();
        const std::string t = edit->GetText();
        for (const char* elided : {"d'une", "d\x92un", "d'ap", "rd'"}) {
            const int d = static_cast<int>(t.find(elided)) + (elided[0] == 'r' ? 1 : 0);
            ASSERT_GE(d, 0) << elided << " in " << platform::Cp1252ToUtf8(t);
            EXPECT_NE(TextColourAt(d), kGrey) << elided;
        }
        EXPECT_EQ(TextColourAt(static_cast<int>(t.size()) - 1), kGrey) << "grand";
    }
}

// The pre-pass marks nothing unless silent letters are asked for and the document is to be marked.
TEST_F(SyllableTest, NothingSilentWithoutTheBoxOrTheMark) {
    SetText("fils grand");
    CutSyllables(*edit, 0, 0);
    for (int i = 0; i < edit->GetTextLength(); ++i)
        EXPECT_EQ(TextColourAt(i), kBlack) << i;
    Tick(ConfigWindow, cfgid::kSilentLetters, false);
    Execute();
    EXPECT_EQ(TextColourAt(2), kBlack);
    EXPECT_EQ(TextColourAt(9), kBlack);
}

TEST_F(SyllableTest, SignallingColoursTheLastSyllableOnly) {
    ConfigWindow->Choose(cfgid::kMode, 1);
    Tick(ConfigWindow, cfgid::kSilentLetters, false);
    SetText("cheval canapé");
    Execute();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TextColourAt(i), kBlack) << i; // two syllables: no colour
    for (int i = 7; i < 11; ++i)
        EXPECT_EQ(TextColourAt(i), kRed) << i; // ca na
    EXPECT_EQ(TextColourAt(11), kBlue);        // pé
    EXPECT_EQ(TextColourAt(12), kBlue);
}

TEST_F(SyllableTest, BoldAlternationAndNoColourFlags) {
    ConfigWindow->Choose(cfgid::kMode, 2);
    Tick(ConfigWindow, cfgid::kSilentLetters, false);
    SetText("canapé");
    Execute();
    EXPECT_TRUE(edit->GetCharFormatAt(0).effects & platform::kCfeBold);
    EXPECT_FALSE(edit->GetCharFormatAt(2).effects & platform::kCfeBold);
    EXPECT_TRUE(edit->GetCharFormatAt(4).effects & platform::kCfeBold);
    // Mode 0 without colour flags changes no colour but still inserts separators.
    ConfigWindow->Choose(cfgid::kMode, 0);
    InsertSeparators(1);
    g_useTextColour = g_useBackColour = 0;
    SetText("cheval");
    CutSyllables(*edit, 1, 1);
    EXPECT_EQ(TextUtf8(), "che+val");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TextColourAt(i), kBlack) << i;
}

TEST_F(SyllableTest, SelectionLimitsTheWords) {
    SetText("cheval cheval");
    edit->SetSel(9, 13); // "eval" of the second word
    Execute();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(TextColourAt(i), kBlack) << i;
    EXPECT_NE(TextColourAt(9), kBlack);
    EXPECT_EQ(edit->GetSel().min, 9);
}

TEST_F(SyllableTest, WholeTreatmentIsOneUndoStep) {
    SetText("cheval parti");
    Execute();
    ASSERT_EQ(TextColourAt(0), kRed);
    ASSERT_TRUE(edit->CanUndo());
    edit->Undo();
    EXPECT_EQ(TextColourAt(0), kBlack);
    EXPECT_EQ(TextColourAt(7), kBlack);
}

TEST_F(SyllableTest, AnotherTreatmentDoesNotStartInside) {
    g_treatmentRunning = 1;
    SetText("cheval");
    EXPECT_EQ(CutSyllables(*edit, 1, 1), "");
    EXPECT_EQ(TextColourAt(0), kBlack);
    g_treatmentRunning = 0;
    // The tool bar's button runs the same guarded treatment.
    GetColouringActions().syllableImpregnation = [this] {
        CutSyllables(*edit, 1, 1);
        ++runs;
    };
    SyllableToolBar->Click(sylbarid::kRunSyllables);
    ASSERT_TRUE(tellaro_test::WaitFor([&] { return runs > 0; }));
    EXPECT_EQ(TextColourAt(0), kRed);
}

// STOP in the middle of a long treatment: the loop ends at the next word, nothing else ran meanwhile, the text
// keeps its letters and the guard is free again.
TEST_F(SyllableTest, StopLeavesAConsistentDocument) {
    InsertSeparators(1);
    std::string text;
    for (int k = 0; k < 40000; ++k)
        text += "cheval ";
    edit->SetText(text);
    bool secondRan = false, stopSent = false;
    QTimer stopper;
    stopper.setInterval(0);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        // Once some words are done (the first pump may come before the first word on a slow machine).
        if (stopSent || edit->GetTextRange(0, 20).find('+') == std::string::npos) return;
        stopSent = true;
        // The user types and starts another treatment before pressing STOP.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(edit.get(), &press);
        ColourConsonantsVowels(*edit, 1, 1, 1, kRed, kBlue, kRed, kBlue, 1);
        secondRan = edit->GetCharFormatAt(edit->GetTextLength() - 2).effects & platform::kCfeBold;
        RequestStopTreatment();
    });
    stopper.start();
    EXPECT_EQ(CutSyllables(*edit, 1, 1), "");
    stopper.stop();
    ASSERT_TRUE(stopSent);
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(g_treatmentRunning, 0);
    EXPECT_EQ(g_cancelTreatment, 0);
    EXPECT_EQ(g_treatmentProgress, kProgressIdle);
    EXPECT_FALSE(edit->isReadOnly());
    const std::string now = edit->GetText();
    // The letters are those of the text: only separators between letters were added, and only in a first part.
    EXPECT_EQ(SplitSyllables(now), text);
    const int cut = CountSyllableSeparators(now);
    EXPECT_GT(cut, 0);
    EXPECT_LT(cut, 40000);
    // Every word before the stop is cut and coloured, none after it.
    const std::size_t lastCut = now.rfind("che+val");
    ASSERT_NE(lastCut, std::string::npos);
    EXPECT_EQ(now.find("cheval"), lastCut + 8);
    EXPECT_EQ(TextColourAt(static_cast<int>(lastCut)), kRed);
    EXPECT_EQ(TextColourAt(static_cast<int>(lastCut) + 8), kBlack);
    // A treatment can run again.
    SetText("ami");
    Execute();
    EXPECT_EQ(TextUtf8(), "a+mi");
}

TEST_F(SyllableTest, ProfileColoursLeaveTheWindowAsItWas) {
    SetText("cheval");
    const platform::ColorRef backBefore = BackColourAt(0);
    const platform::ColorRef green = platform::Rgb(0, 255, 0), pink = platform::Rgb(255, 0, 255);
    ApplyProfileSyllableColours(*edit, 0, 1, 0, green, pink, kGrey, 0, 0, 0, 0, 3);
    EXPECT_EQ(TextUtf8(), "che~val");
    EXPECT_EQ(TextColourAt(0), green);
    EXPECT_EQ(TextColourAt(4), pink);
    EXPECT_EQ(BackColourAt(0), backBefore); // no highlight flag: the highlight stays
    EXPECT_FALSE(ConfigWindow->IsChecked(cfgid::kInsertSeparators));
    EXPECT_EQ(ConfigWindow->CurSel(cfgid::kSeparator), 1);
    EXPECT_EQ(SyllableToolBar->textColours[0], kRed);
}

// A worksheet written by another word processor, with a table: the treatment colours the words inside its
// cells, and the table keeps its cells, its merged cell and its shading when saved and read again.
TEST_F(SyllableTest, WordsInsideTableCellsAreColouredAndTheTableIsSavedWhole) {
    std::ifstream in(std::string(TELLARO_TEST_DATA_DIR) + "/richedit/libreoffice-worksheet.rtf", std::ios::binary);
    std::stringstream rtf;
    rtf << in.rdbuf();
    ASSERT_TRUE(edit->StreamInRtf(rtf.str()).ok);
    const platform::ColorRef green = platform::Rgb(0, 255, 0), pink = platform::Rgb(255, 0, 255);
    ApplyProfileSyllableColours(*edit, 0, 1, 0, green, pink, kGrey, 0, 0, 0, 0, 3);
    const std::string text = TextUtf8();
    for (const char* word : {"cho~co~lat", "pa~pillon", "mai~son", "Ti~tre", "\xC3\xA9~toi~le"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    const std::string t = edit->GetText();
    const int choco = static_cast<int>(t.find("cho"));
    EXPECT_EQ(TextColourAt(choco), green);
    EXPECT_EQ(TextColourAt(choco + 4), pink);

    const auto tableOf = [](const platform::RichDocument& doc) -> QTextTable* {
        for (QTextFrame* f : doc.QtDocument()->rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(f)) return table;
        }
        return nullptr;
    };
    platform::RichDocument again;
    ASSERT_TRUE(again.LoadRtf(edit->StreamOutRtf()).ok);
    EXPECT_EQ(again.Text(), t);
    QTextTable* table = tableOf(again);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 4);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 2).format().background().color(), QColor(0xcc, 0xff, 0xcc));
    const int again1 = static_cast<int>(again.Text().find("cho"));
    EXPECT_EQ(again.CharFormatAt(again1).textColor, green);
    EXPECT_EQ(again.CharFormatAt(again1 + 4).textColor, pink);
}
