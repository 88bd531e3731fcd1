// The whole lexicon build: from Debian's French sources to the dictionary files of the program folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon {

// One prediction dictionary of another language: the file to write and the language model it comes from.
struct LanguageSource {
    std::string fileName; // "Dictionnaire-anglais.dic"
    std::string modelPath;
};

struct LexiconOptions {
    std::string affPath; // French hunspell dictionary with morphological fields
    std::string dicPath;
    std::vector<std::string> wordLists; // more French forms to consider (one a line, UTF-8)
    std::string frenchModelPath;        // word counts; empty when none is available
    // Running French texts (UTF-8) whose counts, scaled to the model's, stand in for the forms the model leaves
    // out: the words of one letter ("à", "a", "y") and the elided forms ("l'", "qu'").
    std::vector<std::string> textCountPaths;
    // Running texts of story and conversation French (UTF-8 or compiled catalogues) whose counts, scaled to the
    // model's by the words both count, are blended into every form's count with the share blendShare (the
    // model keeping the rest), so that the words of stories rank nearer their use there than in encyclopedic text.
    std::vector<std::string> blendTextPaths;
    double blendShare = 0.5;
    std::vector<LanguageSource> languages;
    std::string overridesPath; // our categories of the grammatical words
    std::string irregularPath; // our irregular words
    std::string outputDir;
    int mainDictionaryWords = 59999; // records before "ZEND", so that the end record is read
    int spellingEntries = 499999;    // entries before "zeend"
    int soundCodeWords = 40000;      // the commonest words that get a second spelling entry keyed by their sound
    int languageWords = 30000;
    int threads = 8;
    bool usePhonemes = true;
};

struct LexiconReport {
    int formsAccepted = 0;
    int formsCounted = 0;
    int mainRecords = 0;
    int spellingEntries = 0;
    int spellingSkipped = 0;
    int entryWords = 0;
    int irregularWords = 0;
    std::vector<std::pair<std::string, int>> languageWords;
    std::vector<std::string> warnings;
    std::string error; // set when the build failed
};

// The phonetic key of a word in capitals (code page 1252).
using KeyFunction = std::function<std::string(std::string_view)>;

// Builds every file into options.outputDir. Returns false (report.error set) when a required input is missing
// or a file cannot be written; files already written stay whole, since each is written to a temporary file
// first.
bool BuildLexicon(const LexiconOptions& options, const KeyFunction& phoneticKey, LexiconReport& report);

// Weight of the word at rank r (0 = most frequent) of a language dictionary: 19 down to 1, halving the rank
// span at each step, always below the user dictionary's top priority 20.
int LanguageWeight(int rank);

} // namespace lexicon
