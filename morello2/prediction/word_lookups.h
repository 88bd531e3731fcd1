// The addresses of the outside references a word is looked up in: the junior encyclopedia, the definition and
// synonym pages of a French lexical site, and a web search for pages or images.
#pragma once

#include <string>
#include <string_view>

enum class LookupKind { Encyclopedia, Definition, Synonyms, WebSearch, ImageSearch };

// The word (code page 1252) as UTF-8, percent-encoded: only A-Z, a-z, 0-9, "-", ".", "_" and "~" stay, so that
// it can neither leave its place in the path nor add query keys.
std::string PercentEncodeWord(std::string_view word1252);
// The address of a look-up of the word; empty for an empty word.
std::string LookupAddress(LookupKind kind, std::string_view word1252);
