// Writes the starting pupil profiles of the program folder ("profilsinit.cm"): a few profiles a French teacher
// recognises, built and written by the program's own profile code.
#include "morello2/adaptation/profile_file.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/language/pronunciation_lists.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using platform::ColorRef;
using platform::Rgb;

constexpr ColorRef kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255), kGrey = Rgb(155, 155, 155), kBlack = Rgb(0, 0, 0),
                   kGreen = Rgb(0, 150, 0), kOrange = Rgb(230, 120, 0), kPurple = Rgb(140, 0, 170),
                   kBrown = Rgb(140, 80, 20);

int SoundMode(std::string_view sound) {
    for (size_t k = 0; k < g_complexSounds.size(); ++k)
        if (g_complexSounds[k] == sound) return kModeFirstSound + static_cast<int>(k);
    std::fprintf(stderr, "make-initial-profiles: no sound %.*s\n", static_cast<int>(sound.size()), sound.data());
    return -1;
}

// The last profile created; rows are added to it.
int Profile(const char* name) {
    if (CreateProfileRecord(name) != ProfileEdit::Done) return -1;
    return g_profileCount - 1;
}

AdaptationRecord& Row(int p, int mode, const std::string& label) {
    AddAdaptationRecord(p, mode, label);
    return g_profileAdaptations[p][g_profileHeaders[p].rowCount - 1];
}

void Syllables(int p, ColorRef silent) {
    AdaptationRecord& r = Row(p, kModeSyllables, "Coupure Syllabique");
    r.textColours = {kRed, kBlue, silent};
}

void Sound(int p, std::string_view sound, ColorRef colour, int style) {
    const int mode = SoundMode(sound);
    if (mode < 0) return;
    AdaptationRecord& r = Row(p, mode, "son   '" + std::string(sound) + "'");
    r.textColours[0] = colour;
    r.value = style;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-initial-profiles OUTPUT\n");
        return 2;
    }
    ResetProfileTables();

    // Syllables only: two colours, silent letters left black.
    Syllables(Profile("Syllabes"), kBlack);

    // Syllables with the silent letters in grey.
    Syllables(Profile("Syllabes et lettres muettes"), kGrey);

    // The complex sounds of the first years, each in its own colour and in bold.
    const int sounds = Profile("Sons complexes");
    Sound(sounds, "ou", kRed, 1);
    Sound(sounds, "on", kBlue, 1);
    Sound(sounds, "an", kGreen, 1);
    Sound(sounds, "oi", kOrange, 1);
    Sound(sounds, "ch", kPurple, 1);
    Sound(sounds, "au", kBrown, 1);

    // A beginner reader (CP): a large reading font, more space between lines, words and letters, syllables and
    // silent letters.
    const int cp = Profile("CP d\xE9\x62utant");
    AddAdaptationRecord(cp, kModeFont, "Police");
    g_profileFonts[cp].fontName = "OpenDyslexic";
    g_profileFonts[cp].fontSizeChoice = 6; // 16 points
    g_profileFonts[cp].useText = 0;
    g_profileFonts[cp].useBack = 0;
    Row(cp, kModeLineSpacing, "Interligne").value = 1;
    Row(cp, kModeWordSpacing, "Espacement des mots").value = 1;
    Row(cp, kModeLetterSpacing, "Espacement des lettres").value = 1;
    Syllables(cp, kGrey);

    // Following the lines: two colours of lines, the capitals and the punctuation marked.
    const int lines = Profile("Lignes altern\xE9\x65s et ponctuation");
    Row(lines, kModeLines2, "Lignes altern\xE9\x65s (2 couleurs)");
    AdaptationRecord& capitals = Row(lines, kModeCapitals, "Majuscules");
    capitals.value = 1;
    capitals.useText = 0;
    Row(lines, kModePunctuation, "Ponctuation").value = 1;

    g_currentProfile = 0;
    const std::string bytes = SerializeProfiles(-1, 0);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "make-initial-profiles: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
