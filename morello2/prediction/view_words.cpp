// CMorello2View: the words around a position that the prediction and the spelling code hand to the editor.
#include "morello2/app/morello2_view.h"

namespace {

// Finds the word touching a text position by walking outwards in both directions over code page
// 1252 letters and digits. The view's methods feed it the full text and either the caret or a
// given position; a real selection is returned as it stands, without the walk.
bool IsLetter1252(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if (c >= 0xC0 && c != 0xD7 && c != 0xF7) return true;
    return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

bool IsApostrophe(unsigned char c) {
    return c == 0x27 || c == 0x92;
}

// A position at either edge of a word still finds it. In "l'ami" position 3 gives "ami" from 2 to
// 5, or the full text from 0 to 5 when apostrophes count.
WordRange WordAround(const std::string& text, int pos, bool apostrophes) {
    const auto inWord = [&](int i) {
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        return IsLetter1252(c) || (c >= '0' && c <= '9') || (apostrophes && IsApostrophe(c));
    };
    const int length = static_cast<int>(text.size());
    if (pos < 0 || pos > length) return {};
    int start = pos;
    int end = pos;
    while (start > 0 && inWord(start - 1))
        --start;
    while (end < length && inWord(end))
        ++end;
    if (start == end) return {};
    return {text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), start, end};
}

} // namespace

WordRange CMorello2View::GetSelectionOrCaretWord() {
    const platform::CharRange sel = GetSel();
    if (sel.min != sel.max) return {GetSelText(), sel.min, sel.max};
    return WordAround(GetText(), sel.min, false);
}

WordRange CMorello2View::WordWithApostropheAt(int pos) {
    WordRange word = WordAround(GetText(), pos, true);
    // Without a word the range still carries the asked position, not the default values.
    if (word.word.empty()) return {"", pos, pos};
    return word;
}

WordRange CMorello2View::WordWithApostropheAtPoint(const QPoint& point) {
    return WordWithApostropheAt(CharFromPos(point));
}
