// The names the writing aid speaks for typed characters, and the characters that close or continue a word.
#pragma once

#include <string>

namespace penwick {

// The spoken name of a typed character (code page 1252): "/" "Divisé par", "i" "'y", "é" "e accent aigu",
// "," "virgule" ...; any other character is spoken as itself ("I" gives "I").
std::string SpokenCharacterName(unsigned char ch);

// Characters that continue the word being typed: letters, digits, the hyphen and the accented letters à á â ç è é
// ê ë ù ú û ü Ç ï, with the other letters of French (œ æ î ô ÿ and the accented capitals), which never end a word.
bool ContinuesWord(unsigned char ch);
// "," "." ";" "!" ":" "?": a sentence or clause ends, the prediction starts again.
bool EndsClause(unsigned char ch);
// Punctuation and symbols that end the word and empty the suggestion lists (0x21-0x26, 0x28-0x2C, 0x2E, 0x2F,
// 0x3A-0x40, 0x5B-0x60, 0x7B-0x9F, 0xA2-0xA9).
bool EndsWord(unsigned char ch);

} // namespace penwick
