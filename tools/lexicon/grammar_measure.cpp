// grammar-measure DIC_LIB TEXT: how often the grammar colouring finds each category of a French text (code page
// 1252), measured on the words whose category hunspell-fr's morphology gives without doubt. Run by hand.
#include "morello2/adaptation/grammar_spans.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "platform/system/cp1252.h"
#include <QCoreApplication>
#include <fstream>
#include <hunspell/hunspell.hxx>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

// Scores the grammar colouring against hunspell's analyses, one category at a time. CategoryOf
// turns each analysis into a category number, or a negative one when it settles nothing. Words
// whose analyses all give the same positive number form the reference, keyed by their byte offset
// in the text. The spans found for each category are then matched to that reference by their
// start, so text and offsets must stay in code page 1252 throughout.
static int CategoryOf(const std::string& m) {
    auto has = [&](const char* t) { return m.find(t) != std::string::npos; };
    // Tags are searched as substrings, so the longer determiner tags come before "po:det", which
    // would match them all.
    if (has("po:detdem")) return 2;
    if (has("po:detpos")) return 3;
    if (has("po:detind") || has("po:detneg") || has("po:detint") || has("po:detexc")) return 4;
    if (has("po:det")) return 1;
    if (has("po:v")) {
        if (has(":infi")) return 6;
        // A participle may serve as verb or adjective, so it counts as undecided.
        if (has(":ppas") || has(":ppre")) return -2;
        return 5;
    }
    if (has("po:propersuj")) return 8;
    if (has("po:properobj")) return 9;
    if (has("po:prodem") || has("po:prorel") || has("po:proint") || has("po:proind") || has("po:proneg")) return 11;
    // Must precede the two single tests, or such a word would pass for a plain noun.
    if (has("po:nom") && has("po:adj")) return -2;
    if (has("po:nom")) return 7;
    if (has("po:adj")) return 12;
    if (has("po:cjco")) return 13;
    if (has("po:adv")) return 14;
    return -1;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Hunspell h("/usr/share/hunspell/fr_FR.aff", "/usr/share/hunspell/fr_FR.dic");
    // The first two arguments must still be present in this mode, but are not read.
    if (argc > 3) { // the analyses of one word (UTF-8), to check the mapping
        for (const std::string& m : h.analyze(argv[3]))
            std::cout << m << " -> " << CategoryOf(m) << "\n";
        return 0;
    }
    LoadMainDictionaryFile(argv[1], "", g_mainDictionary);
    std::ifstream in(argv[2], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Words: runs of letters (code page 1252).
    std::vector<std::pair<int, int>> words;
    // Apostrophes and hyphens end a run: "l'ami" gives "l" and "ami". The unsigned parameter keeps
    // accented bytes above 0xC0 where char is signed.
    auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; };
    for (int i = 0; i < (int)text.size();) {
        if (!letter(text[i])) {
            ++i;
            continue;
        }
        int j = i;
        while (j < (int)text.size() && letter(text[j]))
            ++j;
        words.emplace_back(i, j);
        i = j;
    }
    std::map<int, int> reference; // word start -> category
    for (auto [a, b] : words) {
        const std::string w = platform::ToLower1252(text.substr(a, b - a));
        const std::string u = platform::Cp1252ToUtf8(w);
        std::set<int> cats;
        for (const std::string& m : h.analyze(u))
            cats.insert(CategoryOf(m));
        // Negative results stay in the set, so one undecided analysis is enough to drop a word.
        // Analyses giving 5 and 7 drop it too, while two giving 7 keep it.
        if (cats.size() == 1 && *cats.begin() > 0) reference[a] = *cats.begin();
    }
    const char* names[] = {"",
                           "Articles",
                           "Demonstratifs",
                           "Possessifs",
                           "Autres determinants",
                           "Verbes conjugues",
                           "Infinitifs",
                           "Noms communs",
                           "Pronoms sujets",
                           "Pronoms autres",
                           "Pronoms possessifs",
                           "Autres pronoms",
                           "Adjectifs",
                           "Conj. coordination",
                           "Adverbes"};
    std::cout << "words " << words.size() << ", unambiguous " << reference.size() << "\n";
    for (int c = 1; c <= 14; ++c) {
        std::set<int> marked;
        // Only a span's first byte is kept, so it counts only when it begins exactly at a word's
        // start.
        for (auto [a, b] : FindGrammarSpans(text, 0, (int)text.size(), c))
            marked.insert(a);
        // Marked words outside the reference are ignored. With 200 reference words of this
        // category, 150 of them marked, and 180 marked in the whole reference, found is 75.0% and
        // right is 83.3%.
        int refCount = 0, hit = 0, markedRef = 0, markedRight = 0;
        for (auto [a, r] : reference) {
            const bool m = marked.count(a) > 0;
            if (r == c) {
                ++refCount;
                hit += m;
            }
            if (m) {
                ++markedRef;
                markedRight += (r == c);
            }
        }
        // CategoryOf never returns 10, so that row has no reference words and the zero test prints
        // 0.0 instead of dividing.
        std::printf("%2d %-20s reference %5d  found %5.1f%%  marked(ref) %5d  right %5.1f%%\n", c, names[c], refCount,
                    refCount ? 100.0 * hit / refCount : 0.0, markedRef,
                    markedRef ? 100.0 * markedRight / markedRef : 0.0);
    }
}
