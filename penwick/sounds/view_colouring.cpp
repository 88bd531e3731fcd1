// The view's colouring commands: syllables with their mute letters, complex sounds, lines, vowels and
// consonants, the reset and the three colour sets on the selection.
#include "penwick/app/penwick_view.h"
#include "penwick/engine/character_classes.h"
#include "penwick/sounds/colouring.h"

namespace penwick {

ComplexSoundChoice g_complexSoundChoice = AllComplexSounds();
ComplexSoundChoice g_complexSoundStored = AllComplexSounds();
EditorLayoutOptions g_layoutOptions;

namespace {

constexpr platform::ColorRef kBlack = platform::Rgb(0, 0, 0);
constexpr platform::ColorRef kWhite = platform::Rgb(255, 255, 255);

// The range of a colouring command: the selection, or the whole text when it is empty.
void CommandRange(const CMorello2View& view, int& start, int& end) {
    view.GetSel(start, end);
    if (start >= end) {
        start = 0;
        end = view.GetTextLength();
    }
}

} // namespace

// The format a colouring writes: a copy of the selection's format, with colours, face, protection and
// underline named and no effects (protection and underline are taken off).
static platform::CharFormat ColouringFormat(const CMorello2View& view, platform::ColorRef text,
                                            platform::ColorRef back) {
    platform::CharFormat format = view.GetSelectionCharFormat();
    format.mask = platform::kCfmColor | platform::kCfmFace | platform::kCfmBackColor | platform::kCfmProtected |
                  platform::kCfmUnderline;
    format.effects = 0;
    format.textColor = text;
    format.backColor = back;
    if (format.faceName.empty()) format.faceName = view.GetDefaultCharFormat().faceName;
    return format;
}

void CMorello2View::ColourRangeWithSet(int start, int end, int set) {
    if (start >= end) return;
    const auto& colours = m_configuration.syllableColours;
    const bool plain = set < 1 || set > 3;
    SetCharFormatRange(start, end,
                       ColouringFormat(*this, plain ? kBlack : colours[set - 1], plain ? kWhite : colours[set + 2]));
}

// Writes the sets of [start, start + sets.size()) in runs of one set; 0 is left alone or, with plainForZero,
// made black on white.
void CMorello2View::ApplyColourSets(int start, const ColourSets& sets, bool plainForZero) {
    const int n = static_cast<int>(sets.size());
    int i = 0;
    while (i < n) {
        int j = i + 1;
        while (j < n && sets[j] == sets[i])
            ++j;
        if (sets[i] != 0 || plainForZero) ColourRangeWithSet(start + i, start + j, sets[i]);
        i = j;
    }
}

std::string CMorello2View::SegmentWord(const std::string& word, int start, int colour) {
    const SegmentedWord cut = ::penwick::SegmentWord(word);
    if (colour == 1) ApplyColourSets(start, cut.sets, false);
    return cut.cut;
}

void CMorello2View::CutSyllables() {
    int start = 0, end = 0;
    CommandRange(*this, start, end);
    const std::string text = GetTextRange(start, end);
    {
        BulkFormatScope bulk(*this);
        const int n = static_cast<int>(text.size());
        int i = 0;
        while (i < n) {
            if (!IsVowelOrConsonant(static_cast<unsigned char>(text[i]))) {
                ++i;
                continue;
            }
            int j = i;
            while (j < n && IsVowelOrConsonant(static_cast<unsigned char>(text[j])))
                ++j;
            SegmentWord(text.substr(i, j - i), start + i, 1);
            i = j;
        }
    }
    SetSel(start, start);
}

void CMorello2View::OnColourComplexSounds() {
    int start = 0, end = 0;
    CommandRange(*this, start, end);
    const std::vector<int> marks = MarkComplexSounds(GetText(), start, end, g_complexSoundChoice);
    {
        BulkFormatScope bulk(*this);
        ApplyColourSets(start, ComplexSoundSets(marks), true);
    }
    SetSel(start, start);
}

void CMorello2View::ColourLines(int colours) {
    SetSel(0, 0);
    BulkFormatScope bulk(*this);
    int set = 0;
    const int lines = GetLineCount();
    for (int line = 0; line < lines; ++line) {
        const int first = LineIndex(line);
        const int length = LineLength(first);
        ColourRangeWithSet(first, first + length, set + 1);
        // A line of one character or less takes the colour of its turn but does not use it up.
        if (length > 1) set = (set + 1) % colours;
    }
}

void CMorello2View::OnColourLines2() {
    ColourLines(2);
}

void CMorello2View::OnColourLines3() {
    ColourLines(3);
}

void CMorello2View::OnColourVowelsConsonants() {
    int start = 0, end = 0;
    CommandRange(*this, start, end);
    {
        BulkFormatScope bulk(*this);
        ApplyColourSets(start, VowelConsonantSets(GetTextRange(start, end)), true);
    }
}

void CMorello2View::OnResetColours() {
    int start = 0, end = 0;
    GetSel(start, end);
    if (start >= end) {
        start = 0;
        end = GetTextLength();
        SetSel(start, end);
    }
    {
        BulkFormatScope bulk(*this);
        ColourRangeWithSet(start, end, 0);
    }
    SetSel(start, start);
}

void CMorello2View::ColourSelectionWithSet(int set) {
    int start = 0, end = 0;
    GetSel(start, end);
    if (start >= end) return;
    ColourRangeWithSet(start, end, set);
    SetSel(start, start);
}

bool CMorello2View::OnColouringCommand(int id) {
    switch (id) {
    case colourcmd::kCutSyllables:
        CutSyllables();
        return true;
    case colourcmd::kComplexSounds:
        OnColourComplexSounds();
        return true;
    case colourcmd::kLines2:
        OnColourLines2();
        return true;
    case colourcmd::kLines3:
        OnColourLines3();
        return true;
    case colourcmd::kVowelsConsonants:
        OnColourVowelsConsonants();
        return true;
    case colourcmd::kResetColours:
        OnResetColours();
        return true;
    case colourcmd::kSet1:
        ColourSelectionWithSet(1);
        return true;
    case colourcmd::kSet2:
        ColourSelectionWithSet(2);
        return true;
    case colourcmd::kSet3:
        ColourSelectionWithSet(3);
        return true;
    case viewcmd::kShowConfig:
        ShowColourSettings();
        return true;
    case viewcmd::kComplexSounds:
        ShowComplexSoundChoice();
        return true;
    default:
        return OnFormattingCommand(id);
    }
}

} // namespace penwick
