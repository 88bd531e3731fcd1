// Word spans of 1252 texts and the mapping of the synthesiser's word reports onto them.
#include "platform/speech/spoken_words.h"

#include "platform/system/cp1252.h"

#include <algorithm>
#include <array>

namespace platform::speech {
namespace {

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0 || c < 0x20;
}

// Punctuation that is read as a pause, not as a word, when it stands at the edge of a word.
constexpr std::string_view kEdgePunctuation = ".,;:!?\"'()[]{}_/\\*`^|~-"
                                              "\x82\x84\x85\x8B\x91\x92\x93\x94\x95\x96\x97\x9B\xA1\xAB\xB7\xBB\xBF";

bool IsEdgePunctuation(unsigned char c) {
    return kEdgePunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::vector<WordSpan> SpokenWords(std::string_view text) {
    std::vector<WordSpan> words;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && IsBlank(static_cast<unsigned char>(text[i])))
            ++i;
        int end = i;
        while (end < n && !IsBlank(static_cast<unsigned char>(text[end])))
            ++end;
        int first = i;
        int last = end;
        while (first < last && IsEdgePunctuation(static_cast<unsigned char>(text[first])))
            ++first;
        while (last > first && IsEdgePunctuation(static_cast<unsigned char>(text[last - 1])))
            --last;
        if (last > first) words.push_back({first, last - first});
        i = end;
    }
    return words;
}

int WordAt(const std::vector<WordSpan>& words, int offset) {
    const auto it = std::upper_bound(words.begin(), words.end(), offset,
                                     [](int value, const WordSpan& word) { return value < word.position; });
    if (it == words.begin()) return -1;
    const auto& word = *(it - 1);
    return offset < word.position + word.length ? static_cast<int>(it - 1 - words.begin()) : -1;
}

std::string SpeechInputUtf8(std::string_view text) {
    std::string prepared(text);
    for (char& c : prepared) {
        const auto byte = static_cast<unsigned char>(c);
        // Controls and the five undefined bytes would reach the synthesiser as C1 controls.
        if (byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D)
            c = ' ';
    }
    return Cp1252ToUtf8(prepared);
}

std::vector<WordSpan> WordTracker::Report(int offset) {
    std::vector<WordSpan> out;
    const int index = WordAt(m_words, offset);
    if (index < m_next) return out;
    for (int k = m_next; k <= index; ++k)
        out.push_back(m_words[static_cast<size_t>(k)]);
    m_next = index + 1;
    return out;
}

} // namespace platform::speech
