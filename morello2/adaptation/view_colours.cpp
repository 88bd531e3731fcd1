// CMorello2View: the whole-text colours and the character classes the adaptation engines give the editor.
#include "morello2/app/morello2_view.h"

void CMorello2View::SetTextColourRGB(int r, int g, int b) {
    platform::CharFormat format;
    format.mask = platform::kCfmColor;
    format.effects = 0;
    format.textColor = platform::Rgb(r, g, b);
    SetCharFormatRange(0, GetTextLength(), format);
}

void CMorello2View::SetTextBackColour(platform::ColorRef colour) {
    platform::CharFormat format;
    format.mask = platform::kCfmBackColor;
    format.effects = 0;
    format.backColor = colour;
    SetCharFormatRange(0, GetTextLength(), format);
}

void CMorello2View::SetLineNumbering(bool /*on*/) {}

bool CMorello2View::IsWordCharAt(int pos) const {
    const std::string c = GetTextRange(pos, pos + 1);
    if (c.empty()) return false;
    const auto b = static_cast<unsigned char>(c[0]);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return true;
    if (b >= 0xC0 && b != 0xD7 && b != 0xF7) return true;
    return b == 0x83 || b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
}
