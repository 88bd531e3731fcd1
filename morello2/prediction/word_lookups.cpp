// The look-up addresses, with the word percent-encoded.
#include "morello2/prediction/word_lookups.h"

#include "platform/system/cp1252.h"

namespace {

// The hosts of the references.
constexpr std::string_view kEncyclopedia = "https://fr.vikidia.org/wiki/";
constexpr std::string_view kDefinition = "https://www.cnrtl.fr/definition/academie8/";
constexpr std::string_view kSynonyms = "https://www.cnrtl.fr/synonymie/";
constexpr std::string_view kSearch = "https://www.google.com/search?q=";
// This is added after the encoded word, so its & really separates query keys, while one typed in
// the word becomes %26.
constexpr std::string_view kImages = "&tbm=isch";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

std::string PercentEncodeWord(std::string_view word1252) {
    const std::string utf8 = platform::FromCp1252(word1252).toStdString();
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : utf8) {
        // The cast matters where char is signed: a byte above 127 would be negative, and so would
        // the index into kHex. The letter é is the two bytes C3 A9 in UTF-8 and becomes %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string LookupAddress(LookupKind kind, std::string_view word1252) {
    // This test comes first so that an empty word never yields a bare site address.
    if (word1252.empty()) return {};
    const std::string word = PercentEncodeWord(word1252);
    switch (kind) {
    case LookupKind::Encyclopedia:
        return std::string(kEncyclopedia) + word;
    case LookupKind::Definition:
        return std::string(kDefinition) + word;
    case LookupKind::Synonyms:
        return std::string(kSynonyms) + word;
    case LookupKind::WebSearch:
        return std::string(kSearch) + word;
    case LookupKind::ImageSearch:
        return std::string(kSearch) + word + std::string(kImages);
    }
    // Each named kind returns above; this line serves a value cast from outside the enumeration
    // and gives the same empty result as an empty word.
    return {};
}
