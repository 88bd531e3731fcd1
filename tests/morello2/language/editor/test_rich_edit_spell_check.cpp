// The spelling check on the editor's control: unknown words get the wavy mark, known ones keep their format,
// the view is given back as it was, and STOP leaves the marks already set.
#include "morello2/language/letter_index.h"
#include "morello2/language/rich_edit_spell_check.h"
#include "morello2/prediction/dictionary_tables.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"

#include <gtest/gtest.h>

namespace {

class EditorSpellCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
        for (const char* utf8 : {"le", "chat", "mange", "la", "souris", "il", "fait", "beau", "été"}) {
            const std::string w = platform::Utf8ToCp1252(utf8);
            g_mainDictionary.Append(WordBucket(w), {w, 1.0f, 17, 0});
        }
        m_edit.resize(400, 200);
    }
    void TearDown() override {
        ResetDictionaryTables();
        ResetSpellCheckGlobals();
    }

    // The words of the text that carry the mark, as runs of marked characters.
    std::vector<std::string> MarkedWords() {
        std::vector<std::string> words;
        const std::string text = m_edit.GetText();
        std::string current;
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            if (HasMisspellingMark(m_edit, i)) {
                current += text[i];
            } else if (!current.empty()) {
                words.push_back(current);
                current.clear();
            }
        }
        if (!current.empty()) words.push_back(current);
        return words;
    }

    platform::RichEdit m_edit;
};

TEST_F(EditorSpellCheck, MarksUnknownWordsAndLeavesKnownOnes) {
    m_edit.SetText(platform::Utf8ToCp1252("Le chat mnage la sourris.\rIl fait beau, ÉTÉ zorglub."));
    m_edit.SetSel(3, 3);
    RichEditSpellCheckView view(m_edit);
    std::vector<std::string> suggestions;
    std::vector<int> progress;
    std::vector<std::string> statuses;
    view.findSuggestions = [&](const std::string& word, int) { suggestions.push_back(word); };
    view.setProgress = [&](int value) { progress.push_back(value); };
    view.setStatusText = [&](const std::string& text) { statuses.push_back(text); };
    SpellCheckState state;
    CheckSpelling(view, state);
    EXPECT_EQ(MarkedWords(), (std::vector<std::string>{"mnage", "sourris", "zorglub"}));
    EXPECT_EQ(suggestions, std::vector<std::string>{"mnage"});
    // Known words keep their format: no underline at all.
    EXPECT_EQ(m_edit.GetCharFormatAt(4).effects & platform::kCfeUnderline, 0u);
    // The view is given back: the caret at the start of the kept selection, redraw on, status cleared.
    EXPECT_EQ(m_edit.GetSel().min, 3);
    EXPECT_EQ(m_edit.GetSel().max, 3);
    EXPECT_TRUE(m_edit.IsRedrawOn());
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses.front(), SpellCheckStatusText());
    EXPECT_TRUE(statuses.back().empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 101);
    EXPECT_EQ(state.spellCheckRunning, 0);

    // The marks come off again.
    RemoveMisspellingMarks(m_edit, 0, -1);
    EXPECT_TRUE(MarkedWords().empty());
}

TEST_F(EditorSpellCheck, StopLeavesTheMarksAlreadySet) {
    m_edit.SetText("zorg blip plouf");
    RichEditSpellCheckView view(m_edit);
    int pumps = 0;
    view.takeCancelRequest = [&] { return ++pumps == 3; };
    SpellCheckState state;
    CheckSpelling(view, state);
    EXPECT_EQ(MarkedWords(), (std::vector<std::string>{"zorg", "blip"}));
    EXPECT_EQ(state.spellCheckRunning, 0);
    EXPECT_TRUE(m_edit.IsRedrawOn());
}

TEST_F(EditorSpellCheck, StepByStepSelectsEachUnknownWord) {
    m_edit.SetText("le zorg mange la blip");
    RichEditSpellCheckView view(m_edit);
    std::vector<std::string> messages;
    bool windowShown = false;
    view.showMessage = [&](const std::string& text) { messages.push_back(text); };
    view.showSpellingWindow = [&](bool show) { windowShown = show; };
    SpellCheckState state;
    FindFirstMisspelling(view, state);
    EXPECT_EQ(m_edit.GetSelText(), "zorg");
    EXPECT_TRUE(windowShown);
    FindNextMisspelling(view, state, 1);
    EXPECT_EQ(m_edit.GetSelText(), "blip");
    FindNextMisspelling(view, state, 0);
    EXPECT_EQ(messages, std::vector<std::string>{SpellCheckFinishedText()});
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(MarkedWords(), (std::vector<std::string>{"zorg", "blip"}));
}

} // namespace

// Taking the marks off gives back the text as it was before the check, to the byte, whatever stands around the
// marked words: the pupil's own underlines (touching a mark or not), colours that change inside a marked word,
// paragraph ends and a marked word that ends the text.
TEST_F(EditorSpellCheck, TakingTheMarksOffGivesBackTheTextAsItWas) {
    m_edit.SetText("le zorg mange\rblip la souris plouf");
    platform::CharFormat red, underlined;
    red.mask = platform::kCfmColor;
    red.textColor = platform::Rgb(220, 0, 0);
    underlined.mask = platform::kCfmUnderline;
    underlined.effects = platform::kCfeUnderline;
    m_edit.SetCharFormatRange(5, 10, red);         // "rg ma": across a marked word's end
    m_edit.SetCharFormatRange(8, 13, underlined);  // "mange", the pupil's underline after a marked word
    m_edit.SetCharFormatRange(22, 28, underlined); // "souris"
    const std::string before = m_edit.StreamOutRtf();

    RichEditSpellCheckView view(m_edit);
    SpellCheckState state;
    CheckSpelling(view, state);
    ASSERT_EQ(MarkedWords(), (std::vector<std::string>{"zorg", "blip", "plouf"}));
    ASSERT_NE(m_edit.StreamOutRtf(), before);

    RemoveMisspellingMarks(m_edit, 0, -1);
    EXPECT_TRUE(MarkedWords().empty());
    EXPECT_EQ(m_edit.StreamOutRtf(), before);
    // Part of the text only: the marks outside the range stay.
    CheckSpelling(view, state);
    RemoveMisspellingMarks(m_edit, 0, 8);
    EXPECT_EQ(MarkedWords(), (std::vector<std::string>{"blip", "plouf"}));
}

// Over a long text the check lays its marks out as it goes, and the marks come off a few paragraphs at a time with
// the events let through between the parts: the text ends exactly as it was before the check.
TEST_F(EditorSpellCheck, OverALongTextTheMarksComeOffInPartsAndLeaveTheTextAsItWas) {
    std::string text;
    for (int p = 0; p < 40; ++p)
        text += "Le zorg chat mange blip la souris plouf.\r";
    m_edit.SetText(text);
    platform::CharFormat underlined;
    underlined.mask = platform::kCfmUnderline;
    underlined.effects = platform::kCfeUnderline;
    for (int p = 0; p < 40; p += 3)
        m_edit.SetCharFormatRange(p * 41 + 8, p * 41 + 18, underlined); // "chat mange", after a marked word
    const std::string before = m_edit.StreamOutRtf();

    RichEditSpellCheckView view(m_edit);
    SpellCheckState state;
    CheckSpelling(view, state);
    ASSERT_EQ(MarkedWords().size(), 120u);

    int pumps = 0;
    RemoveAllMisspellingMarksInParts(m_edit, [&] {
        EXPECT_FALSE(m_edit.IsRedrawOn());
        ++pumps;
    });
    m_edit.SetRedraw(true);
    EXPECT_GE(pumps, 5);
    EXPECT_TRUE(MarkedWords().empty());
    EXPECT_EQ(m_edit.StreamOutRtf(), before);
}

// A text closed while its marks come off (the events between the parts let a close through): nothing more is done
// with it.
TEST_F(EditorSpellCheck, ATextClosedWhileItsMarksComeOffIsLeftAlone) {
    std::string text;
    for (int p = 0; p < 40; ++p)
        text += "Le zorg chat mange blip la souris plouf.\r";
    auto* edit = new platform::RichEdit;
    edit->resize(400, 200);
    edit->SetText(text);
    {
        RichEditSpellCheckView view(*edit);
        SpellCheckState state;
        CheckSpelling(view, state);
    }
    int pumps = 0;
    const bool whole = RemoveAllMisspellingMarksInParts(*edit, [&] {
        if (++pumps == 1) {
            delete edit;
            edit = nullptr;
        }
    });
    EXPECT_FALSE(whole);
    EXPECT_EQ(pumps, 1);
}

// Over a long coloured text, several parts long, the marks the pass lays as it goes (laid out part by part, the
// events let through between the words) are those of the same marks laid at once: the same words, and the text
// saved to the byte as a text marked in one go.
TEST_F(EditorSpellCheck, TheMarksLaidInPartsAreThoseLaidAtOnce) {
    std::string text;
    for (int p = 0; p < 300; ++p)
        text += "Le zorg chat mange blip la souris plouf il fait beau.\r";
    platform::CharFormat colour, underlined;
    colour.mask = platform::kCfmColor;
    underlined.mask = platform::kCfmUnderline;
    underlined.effects = platform::kCfeUnderline;
    auto fill = [&](platform::RichEdit& edit) {
        edit.resize(400, 200);
        edit.SetText(text);
        // Colours that change every three letters, inside and across the words, and the pupil's own underlines.
        for (int at = 0; at + 3 <= static_cast<int>(text.size()); at += 3) {
            colour.textColor = platform::Rgb(at % 7 * 30, at % 5 * 40, at % 3 * 80);
            edit.SetCharFormatRange(at, at + 3, colour);
        }
        for (int p = 0; p < 300; p += 7)
            edit.SetCharFormatRange(p * 55 + 5, p * 55 + 12, underlined); // across a word to mark
        edit.SetSel(100, 100);
    };
    fill(m_edit);
    platform::RichEdit atOnce;
    fill(atOnce);

    int pumps = 0;
    RichEditSpellCheckView view(m_edit);
    view.pumpEvents = [&] { ++pumps; };
    SpellCheckState state;
    CheckSpelling(view, state);

    PlainSpellCheckView plain(text);
    SpellCheckState plainState;
    CheckSpelling(plain, plainState);
    ASSERT_EQ(plain.marks.size(), 900u);
    platform::CharFormat mark;
    mark.mask = platform::kCfmUnderline | platform::kCfmUnderlineType;
    mark.effects = platform::kCfeUnderline;
    mark.underlineType = kMisspellingUnderlineType;
    for (const TextRange& r : plain.marks)
        atOnce.SetCharFormatRange(r.start, r.end, mark);

    EXPECT_GE(pumps, 3000);
    EXPECT_EQ(MarkedWords(), plain.MarkedWords());
    EXPECT_EQ(m_edit.StreamOutRtf(), atOnce.StreamOutRtf());
    EXPECT_EQ(m_edit.GetSel().min, 100);
}
