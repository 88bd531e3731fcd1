// The keyboard settings file: its fields, their ranges, and the two delay tables.
#include "morello2/prediction/keyboard_settings_file.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Turns a KeyboardSettingsRecord into the bytes of the settings file and back, and turns saved
// combo positions into seconds. The encoder and decoder walk the fields in the same fixed order
// with no tags between them, so a field added or moved on one side must change on the other.
// Integers pass through byte shifts, so the host's byte order does not matter.
void PutInt(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// On a short read, neither the offset nor the value changes.
bool GetInt(std::string_view bytes, std::size_t& at, std::int32_t& value) {
    if (bytes.size() < at + 4) return false;
    std::uint32_t v = 0;
    // The highest byte comes first, so 10 00 00 00 gives 16. The unsigned char cast stops a byte
    // such as 0xFF from being sign-extended over the others.
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    value = static_cast<std::int32_t>(v);
    at += 4;
    return true;
}

int Check(std::int32_t v) {
    return v != 0 ? 1 : 0;
}

// With a count of 15, position 14 is kept, while 15 and -3 become -1.
int Position(std::int32_t v, int count) {
    return v >= 0 && v < count ? v : -1;
}

// The file stores positions, not delays, so inserting or reordering values here changes what
// existing files mean.
constexpr std::array<double, kDwellDelayPositions> kDwellDelays = {0.3, 0.7, 1.7, 2.7, 3.7, 5,  6, 7,
                                                                   8,   9,   10,  15,  20,  25, 30};
constexpr std::array<double, kScanDelayPositions> kScanDelays = {0.2, 0.5, 1, 1.5, 2,  3,  4,  5, 6,
                                                                 7,   8,   9, 10,  15, 20, 25, 30};

} // namespace

std::string EncodeKeyboardSettings(const KeyboardSettingsRecord& r) {
    std::string out;
    PutInt(out, r.showPredictions);
    PutInt(out, r.addSpace);
    PutInt(out, r.dwell);
    PutInt(out, r.dwellPosition);
    PutInt(out, static_cast<std::int32_t>(r.labelTextColour));
    PutInt(out, static_cast<std::int32_t>(r.labelBackColour));
    PutInt(out, r.labelFontHeight);
    // Cutting at 254 bytes leaves room for at least one NUL; "Arial" is followed by 250 zeros.
    std::string face = r.labelFontFace.substr(0, kKeyboardFontFaceSize - 1);
    face.resize(kKeyboardFontFaceSize, '\0');
    out += face;
    for (int v :
         {r.readNamedKeys, r.readOtherCharacters, r.readLetters, r.readLabels, r.speakTyping, r.useAbbreviations,
          r.addNewWords, r.spellingCursor, r.highlightKeys, r.scanning, r.scanPosition, r.turbo})
        PutInt(out, v);
    return out;
}

int DecodeKeyboardSettings(std::string_view bytes, KeyboardSettingsRecord& r) {
    std::size_t at = 0;
    std::int32_t v = 0;
    int fields = 0;
    // The field is applied and counted after a complete read, so the count matches what reached
    // the record.
    auto next = [&](auto apply) {
        if (!GetInt(bytes, at, v)) return false;
        apply(v);
        ++fields;
        return true;
    };
    if (!next([&](std::int32_t x) { r.showPredictions = Check(x); })) return fields;
    if (!next([&](std::int32_t x) { r.addSpace = Check(x); })) return fields;
    if (!next([&](std::int32_t x) { r.dwell = Check(x); })) return fields;
    if (!next([&](std::int32_t x) { r.dwellPosition = Position(x, kDwellDelayPositions); })) return fields;
    if (!next([&](std::int32_t x) { r.labelTextColour = static_cast<platform::ColorRef>(x) & 0xFFFFFFu; }))
        return fields;
    if (!next([&](std::int32_t x) { r.labelBackColour = static_cast<platform::ColorRef>(x) & 0xFFFFFFu; }))
        return fields;
    if (!next([&](std::int32_t x) { r.labelFontHeight = std::clamp<std::int32_t>(x, 6, 200); })) return fields;
    // The face is taken whole or not at all: a file ending inside it stops at 7 fields.
    if (bytes.size() < at + kKeyboardFontFaceSize) return fields;
    std::string_view face = bytes.substr(at, kKeyboardFontFaceSize - 1);
    face = face.substr(0, face.find('\0'));
    // An empty face keeps the record's own, yet still counts as read.
    if (!face.empty()) r.labelFontFace = std::string(face);
    at += kKeyboardFontFaceSize;
    ++fields;
    int* const checks[] = {
        &r.readNamedKeys,    &r.readOtherCharacters, &r.readLetters,    &r.readLabels,    &r.speakTyping,
        &r.useAbbreviations, &r.addNewWords,         &r.spellingCursor, &r.highlightKeys, &r.scanning};
    for (int* field : checks)
        if (!next([&](std::int32_t x) { *field = Check(x); })) return fields;
    if (!next([&](std::int32_t x) { r.scanPosition = Position(x, kScanDelayPositions); })) return fields;
    next([&](std::int32_t x) { r.turbo = Check(x); });
    return fields;
}

double DwellDelayOfPosition(int position) {
    // A position of -1 gives 2.0, a delay that no entry of the table has.
    return position >= 0 && position < kDwellDelayPositions ? kDwellDelays[static_cast<std::size_t>(position)] : 2.0;
}

double ScanDelayOfPosition(int position) {
    return position >= 0 && position < kScanDelayPositions ? kScanDelays[static_cast<std::size_t>(position)] : 1.5;
}
