// lexicon: builds the suite's French dictionaries into the program folder from Debian's language packages.
#include "tools/lexicon/lexicon_builder.h"

#include "morello2/language/phonetic_key.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Goes to stderr and returns, leaving the exit to the caller. Wrong usage ends with status 2
// everywhere, which keeps it apart from status 1 for a failed build.
void Usage() {
    std::fprintf(
        stderr,
        "usage: lexicon --aff FILE --dic FILE --out DIR [--words FILE]... [--counts FILE] [--text-counts FILE]...\n"
        "               [--story-counts FILE]... [--story-share SHARE] [--language NAME=FILE]...\n"
        "               [--overrides FILE] [--irregular FILE] [--threads N] [--no-phonemes]\n");
}

} // namespace

int main(int argc, char** argv) {
    lexicon::LexiconOptions options;
    // hardware_concurrency() may return 0 when the count is unknown, so the lower bound comes
    // first: 0 gives 1 thread, 4 gives 4, 16 gives 8. --threads replaces this default and has no
    // upper bound here.
    options.threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the current option and moves the loop's own i onto it, so the
        // next turn starts at the following option. Call it just once per option, since each call
        // consumes an argument.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--aff")
            options.affPath = value();
        else if (arg == "--dic")
            options.dicPath = value();
        else if (arg == "--out")
            options.outputDir = value();
        else if (arg == "--words")
            options.wordLists.push_back(value());
        else if (arg == "--counts")
            options.frenchModelPath = value();
        else if (arg == "--text-counts")
            options.textCountPaths.push_back(value());
        else if (arg == "--story-counts")
            options.blendTextPaths.push_back(value());
        else if (arg == "--story-share")
            options.blendShare = std::atof(value().c_str());
        else if (arg == "--overrides")
            options.overridesPath = value();
        else if (arg == "--irregular")
            options.irregularPath = value();
        else if (arg == "--threads")
            options.threads = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--no-phonemes")
            options.usePhonemes = false;
        else if (arg == "--language") {
            const std::string pair = value();
            // Splits at the first '=', so the path may itself contain one: "a.dic=m=1" gives the
            // file name "a.dic" and the path "m=1".
            const auto eq = pair.find('=');
            if (eq == std::string::npos) {
                Usage();
                return 2;
            }
            options.languages.push_back({pair.substr(0, eq), pair.substr(eq + 1)});
        } else {
            Usage();
            return 2;
        }
    }
    // Checked after the loop because options may come in any order. The other settings may stay at
    // their defaults.
    if (options.affPath.empty() || options.dicPath.empty() || options.outputDir.empty()) {
        Usage();
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    lexicon::LexiconReport report;
    const bool ok = lexicon::BuildLexicon(options, PhoneticKey, report);
    // Printed before the result is tested, so that a failed build shows its warnings too, ahead of
    // the error.
    for (const std::string& warning : report.warnings)
        std::fprintf(stderr, "lexicon: warning: %s\n", warning.c_str());
    if (!ok) {
        std::fprintf(stderr, "lexicon: %s\n", report.error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The summary is one stdout line built in pieces: the newline comes only with the time, after
    // the language counts have been appended.
    std::printf("lexicon: %d forms (%d counted), dic.lib %d records, dcp.lib %d entries (%d skipped), "
                "dico-ent.txt %d words, %d irregular words",
                report.formsAccepted, report.formsCounted, report.mainRecords, report.spellingEntries,
                report.spellingSkipped, report.entryWords, report.irregularWords);
    for (const auto& [name, count] : report.languageWords)
        std::printf(", %s %d", name.c_str(), count);
    std::printf(" in %.1f s\n", seconds);
    return 0;
}
