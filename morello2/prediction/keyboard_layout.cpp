// The on-screen keyboard's keys: faces, second-layer pictures, rows and widths.
#include "morello2/prediction/keyboard_layout.h"

#include <array>

namespace {

// Position i is the key with id 500 + i, so the order here must match the constants in keyid:
// entry 27 belongs to 527, kEAcute, and shows "é", "2" or "~". A missing row would shift the faces
// after it and leave null pointers at the end. Entry 53 is blank, for kHidden.
constexpr std::array<KeyFace, kKeyboardKeyCount> kFaces = {{
    {"a", "A", ""},
    {"b", "B", ""},
    {"c", "C", ""},
    {"d", "D", ""},
    {"e", "E", ""},
    {"f", "F", ""},
    {"g", "G", ""},
    {"h", "H", ""},
    {"i", "I", ""},
    {"j", "J", ""},
    {"k", "K", ""},
    {"l", "L", ""},
    {"m", "M", ""},
    {"n", "N", ""},
    {"o", "O", ""},
    {"p", "P", ""},
    {"q", "Q", ""},
    {"r", "R", ""},
    {"s", "S", ""},
    {"t", "T", ""},
    {"u", "U", ""},
    {"v", "V", ""},
    {"w", "W", ""},
    {"x", "X", ""},
    {"y", "Y", ""},
    {"z", "Z", ""},
    // 526 to 537, the digit row
    {"&", "1", ""},
    {"é", "2", "~"},
    {"\"", "3", "#"},
    {"'", "4", "{"},
    {"(", "5", "["},
    {"-", "6", "|"},
    {"è", "7", "`"},
    {"_", "8", "\\"},
    {"ç", "9", "^"},
    {"à", "0", "@"},
    {")", "°", "]"},
    {"=", "+", "}"},
    // 538 to 553
    {"⌫", "⌫", ""},
    {"Entrée", "Entrée", ""},
    {"²", "²", ""},
    {"Tab ⇥", "Tab ⇥", ""},
    {"Verr. Maj", "Verr. Maj", ""},
    {"Maj ⇧", "Maj ⇧", ""},
    {"<", ">", ""},
    {",", "?", ""},
    {".", ";", ""},
    {":", "/", ""},
    {"!", ".", ""},
    {"^", "¨", ""},
    {"$", "£", ""},
    {"ù", "%", ""},
    {"*", "µ", ""},
    {"", "", ""},
    // 554 to 557, the arrows
    {"◄", "◄", ""},
    {"▲", "▲", ""},
    {"►", "►", ""},
    {"▼", "▼", ""},
    // 558 to 569
    {"F1", "F1", ""},
    {"F2", "F2", ""},
    {"F3", "F3", ""},
    {"F4", "F4", ""},
    {"F5", "F5", ""},
    {"F6", "F6", ""},
    {"F7", "F7", ""},
    {"F8", "F8", ""},
    {"F9", "F9", ""},
    {"F10", "F10", ""},
    {"F11", "F11", ""},
    {"F12", "F12", ""},
    // 570 to 580
    {"Ctrl", "Ctrl", ""},
    {"Win", "Win", ""},
    {"Alt", "Alt", ""},
    {"Alt Gr", "Alt Gr", ""},
    {"Espace", "Espace", ""},
    {"Échap", "Échap", ""},
    {"Suppr", "Suppr", ""},
    {"Début", "Début", ""},
    {"Fin", "Fin", ""},
    {"Pg suiv", "Pg suiv", ""},
    {"Pg préc", "Pg préc", ""},
}};

// The label is UTF-8. Both picture ids are stored because the hover picture is not always the next
// number: e has 4011 and 4010. A 0 means the letter has no picture of its own.
struct AltLetter {
    const char* label;
    int picture;
    int hoverPicture;
};

// Letters a to z on the second layer.
constexpr std::array<AltLetter, 26> kAltLetters = {{
    {"", 0, 0},        {"ý", 4048, 4049}, {"ÿ", 4050, 4051}, {"ñ", 4054, 4055}, {"€", 4011, 4010}, {"á", 4012, 4013},
    {"ã", 4014, 4015}, {"ä", 4016, 4017}, {"â", 4018, 4019}, {"ê", 4020, 4021}, {"ë", 4022, 4023}, {"í", 4024, 4025},
    {"ì", 4026, 4027}, {"¿", 4056, 4057}, {"î", 4030, 4031}, {"ò", 4032, 4033}, {"ó", 4034, 4035}, {"ô", 4036, 4037},
    {"õ", 4038, 4039}, {"ö", 4040, 4041}, {"ú", 4042, 4043}, {"û", 4044, 4045}, {"ü", 4046, 4047}, {"ß", 4052, 4053},
    {"ï", 4028, 4029}, {"", 0, 0},
}};

} // namespace

// Takes an index, not a control id, so callers subtract kFirstKeyId first. Outside 0 to 80 the
// texts are empty strings rather than null, so they can be used without a test.
KeyFace KeyFaceOf(int index) {
    if (index < 0 || index >= kKeyboardKeyCount) return {"", "", ""};
    return kFaces[static_cast<std::size_t>(index)];
}

const char* AltLayerLetterLabel(int letter) {
    return letter >= 0 && letter < 26 ? kAltLetters[static_cast<std::size_t>(letter)].label : "";
}

// Gives 0 for a letter outside 0 to 25, the same value as for a and z.
int AltLayerLetterPicture(int letter, bool hover) {
    if (letter < 0 || letter >= 26) return 0;
    const AltLetter& l = kAltLetters[static_cast<std::size_t>(letter)];
    return hover ? l.hoverPicture : l.picture;
}

// Searches both pictures of each letter, so 4016 and 4017 both give 7, the letter h. The test for
// 0 is needed because a and z store 0: without it, picture 0 would be taken for the letter a.
int LetterOfAltLayerPicture(int pictureId) {
    for (int k = 0; k < 26; ++k)
        if (kAltLetters[static_cast<std::size_t>(k)].picture == pictureId ||
            kAltLetters[static_cast<std::size_t>(k)].hoverPicture == pictureId)
            return pictureId == 0 ? -1 : k;
    return -1;
}

// Built on the first call and kept for the whole run, so the reference stays valid. Keys 500 to
// 580 stand here once each, except 553, the hidden one. The pictures 586 and 587 are absent too;
// the scanning adds them itself. A change in the number of rows must be matched by the seven rows
// the scanning works with.
const std::vector<std::vector<int>>& KeyboardRows() {
    static const std::vector<std::vector<int>> rows = {
        {581, 582, 583, 584, 585},
        {575, 558, 559, 560, 561, 562, 563, 564, 565, 566, 567, 568, 569, 576},
        {540, 526, 527, 528, 529, 530, 531, 532, 533, 534, 535, 536, 537, 538},
        {541, 500, 525, 504, 517, 519, 524, 520, 508, 514, 515, 549, 550, 539, 577},
        {542, 516, 518, 503, 505, 506, 507, 509, 510, 511, 512, 551, 552, 578},
        {543, 544, 522, 523, 502, 521, 501, 513, 545, 546, 547, 548, 555, 580},
        {570, 571, 572, 574, 573, 554, 557, 556, 579},
    };
    return rows;
}

// Ids not listed, including unknown ones, count as one unit. The bottom row, with Space at 5.0,
// adds up to 13.9 units.
double KeyWidthUnits(int id) {
    switch (id) {
    case keyid::kBackspace:
        return 1.6;
    case keyid::kTab:
    case keyid::kEnter:
        return 1.3;
    case keyid::kCapsLock:
        return 1.6;
    case keyid::kShift:
        return 1.3;
    case keyid::kSpace:
        return 5.0;
    case keyid::kCtrl:
    case keyid::kAlt:
    case keyid::kAltGr:
        return 1.3;
    default:
        return 1.0;
    }
}

// OnKey relies on this to decide what uses up the latches: a key named here leaves Shift, Ctrl,
// Alt and the second layer waiting for the next key, and also keeps a pending accent.
bool IsLatchKey(int id) {
    return id == keyid::kCapsLock || id == keyid::kShift || id == keyid::kCtrl || id == keyid::kAlt ||
           id == keyid::kAltGr;
}
