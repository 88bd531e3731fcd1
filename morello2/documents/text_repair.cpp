// The repair table of misread UTF-8 and the decoding of opened plain-text files.
#include "morello2/documents/text_repair.h"

#include "platform/system/cp1252.h"
#include "platform/system/text_encoding.h"

namespace {

// The UTF-8 form of U+00c read as 1252: 0xC2 c below 0xC0, 0xC3 (c - 0x40) from 0xC0 on.
RepairRow PairRow(unsigned c) {
    // For example 0xE9 ("é") gives the pair C3 A9, and 0xA9 gives C2 A9.
    RepairRow row;
    if (c < 0xC0) {
        row.misread = {char(0xC2), char(c)};
    } else {
        row.misread = {char(0xC3), char(c - 0x40)};
    }
    row.repaired = std::string(1, char(c));
    return row;
}

// The counts must add up to kRepairRowCount: 31 rows, 2 signs, 62 letters and 8 fixed rows make
// 103. Row 64 is 0xE0, since 33 rows come before 0xC0 and 0xD7 is skipped on the way.
std::array<RepairRow, kRepairRowCount> BuildTable() {
    std::array<RepairRow, kRepairRowCount> table;
    int at = 0;
    for (unsigned c = 0xA1; c <= 0xBF; ++c)
        table[size_t(at++)] = PairRow(c);
    table[size_t(at++)] = PairRow(0xD7);
    table[size_t(at++)] = PairRow(0xF7);
    for (unsigned c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7) table[size_t(at++)] = PairRow(c);
    // "à" is C3 A0 in UTF-8; its no-break space has mostly become a plain blank by the time the text arrives.
    table[64].misread = {char(0xC3), ' '};
    const RepairRow fixed[] = {
        {"\xC3", "\xE0"},     {"\xE2\x80\x99", "'"}, {"\xE2\x80\xA6", "..."}, {"\xE2\x80\x93", "\x96"},
        {"\xC3\xA6", "\xE6"}, {"\xC5\x93", "\x9C"},  {"\xC2\xA9", "\xA9"},    {"\xC5\x93", "\x9C"},
    };
    for (const RepairRow& row : fixed)
        table[size_t(at++)] = row;
    return table;
}

// One pass from left to right; the replacement text is not searched again. An empty search text
// would match forever without advancing, so it is refused.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    // A match moves start by at least one byte, so zero means nothing was found and the text stays
    // untouched.
    if (start == 0) return;
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

constexpr int kBlankPairRow = 64;
constexpr int kLoneCapitalRow = 95;

// The row order undoes a double misreading: C3 83 C2 A9 becomes C3 83 A9 by row 8, C3 A9 by row 36
// and E9 by row 73.
std::string Repair(std::string text) {
    const auto& table = RepairTable();
    for (int i = 0; i < kRepairRowCount; ++i) {
        if (i == kBlankPairRow || i == kLoneCapitalRow) continue;
        ReplaceAll(text, table[size_t(i)].misread, table[size_t(i)].repaired);
    }
    return text;
}

} // namespace

const std::array<RepairRow, kRepairRowCount>& RepairTable() {
    // Built on the first call and constant afterwards, so the returned reference stays valid.
    static const std::array<RepairRow, kRepairRowCount> table = BuildTable();
    return table;
}

std::string RepairMisreadPairs(std::string text) {
    return Repair(std::move(text));
}

QString DecodeOpenedText(std::string_view bytes, bool utf8Declared) {
    if (utf8Declared) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return QString::fromUtf8(bytes.data(), int(bytes.size()));
    }
    platform::DecodedText decoded = platform::DecodeTextBytes(bytes);
    if (decoded.encoding != platform::TextEncoding::Cp1252) return decoded.text;
    // The repair works on the raw bytes, because the table's pairs are 1252 bytes; the text
    // already decoded is dropped.
    return platform::FromCp1252(RepairMisreadPairs(std::string(bytes)));
}
