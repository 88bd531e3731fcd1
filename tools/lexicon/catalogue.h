// The translations of a compiled gettext catalogue (.mo) as running text: the French of a game's dialogues and
// narration, read by the lexicon build for word counts and by the prediction benchmarks as a held-out text.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lexicon {

// The translations of the catalogue `bytes`, in the catalogue's order, without their markup ("<i>",
// "<span ...>") and the game's variables ("$unit.name"), line breaks made blanks, leaving out the strings of
// fewer than four words (names, titles, button captions) and the header. Empty when the bytes are no catalogue.
inline std::vector<std::string> CatalogueTranslations(const std::string& bytes) {
    constexpr std::uint32_t kMagic = 0x950412deU;
    auto word32 = [&](std::size_t at, bool swapped) -> std::uint32_t {
        if (at + 4 > bytes.size()) return 0;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto b = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(swapped ? 3 - i : i)]);
            value |= std::uint32_t(b) << (8 * i);
        }
        return value;
    };
    std::vector<std::string> lines;
    bool swapped = false;
    if (word32(0, false) != kMagic) {
        if (word32(0, true) != kMagic) return lines;
        swapped = true;
    }
    const std::uint32_t count = word32(8, swapped);
    const std::uint32_t originals = word32(12, swapped);
    const std::uint32_t translations = word32(16, swapped);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The entry of the empty original is the catalogue's header.
        if (word32(originals + 8 * std::size_t(i), swapped) == 0) continue;
        const std::uint32_t length = word32(translations + 8 * std::size_t(i), swapped);
        const std::uint32_t offset = word32(translations + 8 * std::size_t(i) + 4, swapped);
        if (length == 0 || std::size_t(offset) + length > bytes.size()) continue;
        // Plural forms follow one another, separated by NUL: the first is enough.
        std::string translation = bytes.substr(offset, length);
        translation = translation.substr(0, translation.find('\0'));
        std::string plain;
        bool inTag = false, inVariable = false;
        for (char ch : translation) {
            const auto c = static_cast<unsigned char>(ch);
            if (ch == '<')
                inTag = true;
            else if (ch == '>')
                inTag = false;
            else if (inTag)
                continue;
            else if (ch == '$')
                inVariable = true;
            else if (inVariable && (std::isalnum(c) || ch == '_' || ch == '.' || ch == '|'))
                continue;
            else {
                inVariable = false;
                plain += ch == '\n' ? ' ' : ch;
            }
        }
        std::size_t blanks = 0;
        for (char ch : plain)
            blanks += ch == ' ';
        if (blanks >= 3) lines.push_back(std::move(plain));
    }
    return lines;
}

} // namespace lexicon
