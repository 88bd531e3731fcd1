// The words of a 1252 text as the speech engine reports them: blank-separated, outer punctuation trimmed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::speech {

/// One word of a text, as byte offsets.
struct WordSpan {
    int position = 0;
    int length = 0;
    bool operator==(const WordSpan&) const = default;
};

/// The words of a code page 1252 text: runs of characters between blanks, without the punctuation at their
/// two ends ("«va»," gives "va"; "L’œuvre" stays one word). A run of punctuation alone is no word.
std::vector<WordSpan> SpokenWords(std::string_view text1252);

/// The index of the word that holds byte `offset`, or -1 when the offset falls between words.
int WordAt(const std::vector<WordSpan>& words, int offset);

/// The text as the synthesiser reads it: UTF-8 with one character per 1252 byte, so that the synthesiser's
/// character positions are 1252 offsets. Control characters and NUL become blanks.
std::string SpeechInputUtf8(std::string_view text1252);

/// Turns the synthesiser's word reports of one stream into one report per word: a report inside a word not
/// yet reported gives that word (and the words it jumped over); a report inside a word already reported or
/// between words is dropped.
class WordTracker {
public:
    explicit WordTracker(std::string_view text1252) : m_words(SpokenWords(text1252)) {}
    /// The words to report for a synthesiser report at character index `offset` (0-based).
    std::vector<WordSpan> Report(int offset);
    const std::vector<WordSpan>& Words() const { return m_words; }

private:
    std::vector<WordSpan> m_words;
    int m_next = 0;
};

} // namespace platform::speech
