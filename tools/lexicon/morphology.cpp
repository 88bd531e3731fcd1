// Hunspell's spelling and morphological analysis, reduced to the fields the lexicon uses.
#include "tools/lexicon/morphology.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace lexicon {

// Opens a hunspell dictionary and turns its analyses into readings that can be queried by tag. The
// constructor checks the files and the encoding, so a Morphology that exists has its dictionary
// loaded. Analyze hands hunspell's strings to ParseAnalyses, which needs no dictionary itself, and
// the Reading queries then compare whole tags, case included.
bool Reading::HasPos(std::string_view tag) const {
    return std::find(pos.begin(), pos.end(), tag) != pos.end();
}

bool Reading::HasTrait(std::string_view tag) const {
    return std::find(traits.begin(), traits.end(), tag) != traits.end();
}

// The size test guards tag[1]. A tag such as "v1" passes, while "v" alone or "adv" does not.
bool Reading::IsVerb() const {
    return std::any_of(pos.begin(), pos.end(), [](const std::string& tag) {
        return tag.size() >= 2 && tag[0] == 'v' && tag[1] >= '0' && tag[1] <= '9';
    });
}

std::vector<Reading> ParseAnalyses(const std::vector<std::string>& analyses) {
    std::vector<Reading> readings;
    for (const std::string& analysis : analyses) {
        Reading reading;
        std::istringstream fields(analysis);
        std::string field;
        // Fields are split at blanks. Tags pile up in order, but a second "st:" replaces the first
        // lemma, and other prefixes are ignored.
        while (fields >> field) {
            if (field.rfind("st:", 0) == 0)
                reading.lemma = field.substr(3);
            else if (field.rfind("po:", 0) == 0)
                reading.pos.push_back(field.substr(3));
            else if (field.rfind("is:", 0) == 0)
                reading.traits.push_back(field.substr(3));
        }
        // A reading without any "po:" tag is dropped, so the result can be shorter than the input.
        if (!reading.pos.empty()) readings.push_back(std::move(reading));
    }
    return readings;
}

Morphology::Morphology(const std::string& affPath, const std::string& dicPath) {
    for (const std::string& path : {affPath, dicPath})
        if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("missing hunspell file " + path);
    m_hunspell = std::make_unique<Hunspell>(affPath.c_str(), dicPath.c_str());
    if (m_hunspell->get_dict_encoding() != "UTF-8")
        throw std::runtime_error("hunspell dictionary " + dicPath + " is not in UTF-8");
}

// Defined here because the header only forward-declares Hunspell, and unique_ptr needs the
// complete type to delete it.
Morphology::~Morphology() = default;

bool Morphology::Accepts(const std::string& word) {
    return m_hunspell->spell(word);
}

std::vector<Reading> Morphology::Analyze(const std::string& word) {
    return ParseAnalyses(m_hunspell->analyze(word));
}

} // namespace lexicon
