// The repair of text that a converter wrote in UTF-8 and that was read as code page 1252, and the one decoder of
// the plain-text files the opener loads.
#pragma once

#include <QString>

#include <array>
#include <string>
#include <string_view>

// One row of the repair table: the misread form (1252 bytes) and the character it stands for.
struct RepairRow {
    std::string misread;
    std::string repaired;
};

inline constexpr int kRepairRowCount = 103;

// The 103 rows in the order they are applied: the two-byte UTF-8 forms of U+00A1 to U+00BF, then of the
// multiplication and division signs, then of U+00C0 to U+00FF (row 64, "à", with a plain blank after the "Ã"),
// then eight fixed rows (a lone "Ã", the typographic apostrophe and ellipsis, the en dash, "æ", "œ", "©", "œ").
const std::array<RepairRow, kRepairRowCount>& RepairTable();

// Applies the rows in turn, each replacing all of its occurrences before the next row runs, so a text misread
// twice ("ÃƒÂ©") comes back too ("é"). The two rows that are no real UTF-8 pair, the lone "Ã" and "Ã" followed
// by a blank, are left out: on a text that really is 1252 they would turn "SÃO" into "SàO" and eat the blank of
// "Ã la".
std::string RepairMisreadPairs(std::string text);

// The text of a plain-text file as the opener loads it. With utf8Declared (the converter's own UTF-8 output) the
// bytes are decoded as UTF-8. Otherwise a byte-order mark or well-formed UTF-8 decides, and the text is taken as
// it is; only a text that is no UTF-8 is read as 1252 and has its misread pairs repaired.
QString DecodeOpenedText(std::string_view bytes, bool utf8Declared);
