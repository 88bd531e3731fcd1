// The writing aid's configuration file ("defautKSD.cm" and the files saved under other names): every setting of
// the syllable colours, the suggestion window, the suggestion options and the speech options in one binary
// record of 925 bytes.
//
// Layout (little-endian, int = signed 32 bits, colours 0x00BBGGRR, faces 1252 text NUL-terminated in 255 bytes):
//   0 six syllable colours (text 1 2 3, highlight 1 2 3)   24 list text colour   28 list background colour
//   32 list font face   287 list font height (twips)   291 editor font face   546 editor font size (points)
//   550 suggestion text font face   805 its size (points)   809 its colour
//   813 .. 857 twelve suggestion options, 861 .. 877 five speech options, 881 .. 889 three slider positions,
//   893 speech window colour, 897 marker 123, 901 "dictionary off", 905 marker 124, 909 voice line,
//   913 marker 125, 917 "read the suggestion's number", 921 "keypad + reads the suggestions".
// The markers let a reader take older, shorter files: the value behind a marker is read only when the marker
// has its value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace penwick {

inline constexpr int kConfigurationFileSize = 925;
inline constexpr int kConfigurationFaceField = 255;
// The list font's face comes from a 32-byte face field: at most 31 characters.
inline constexpr int kListFaceMax = 31;
inline constexpr int kMarkerOffset1 = 897, kMarkerOffset2 = 905, kMarkerOffset3 = 913;
inline constexpr int kMarker1 = 123, kMarker2 = 124, kMarker3 = 125;
inline constexpr std::string_view kDefaultConfigurationName = "defautKSD.cm";

using Colour = std::uint32_t; // 0x00BBGGRR
constexpr Colour RgbColour(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Every setting of the file, with the program's start values.
struct WritingAidConfig {
    // Text colours of syllables 1 to 3, then their highlight colours.
    std::array<Colour, 6> syllableColours{RgbColour(255, 0, 0),     RgbColour(0, 0, 255),     RgbColour(0, 255, 0),
                                          RgbColour(255, 255, 255), RgbColour(255, 255, 255), RgbColour(255, 255, 255)};
    Colour listTextColour = RgbColour(0, 0, 180);       // swatch 1151
    Colour listBackColour = RgbColour(255, 255, 255);   // swatch 1152
    std::string listFontFace = "Comic Sans MS";         // m_listCharFormat
    int listFontHeight = 240;                           // twips
    std::string editorFontFace = "Comic Sans MS";       // g_currentFontName
    int editorFontSize = 14;                            // points
    std::string suggestionFontFace = "Comic Sans MS";   // g_suggestionTextFontName
    int suggestionFontSize = 14;                        // points
    Colour suggestionColour = RgbColour(180, 180, 180); // g_suggestionTextColour
    // Suggestion options (0 or 1), by check box of the settings dialog.
    int limitFive = 0;             // 1053 "limitation du  nombre de suggestions (5)"
    int keypadChoice = 0;          // 1184 "Choix par pavé numérique ( 0-9 )"
    int hideNumbers = 0;           // 1208 "Cacher la numérotation des suggestions"
    int spaceSelectsFirst = 1;     // 1163
    int insertWithSpace = 1;       // 1216 "Inserer le mot avec un espace"
    int inlineCompletion = 0;      // 1120
    int useAbbreviations = 0;      // 1176 "Utilisation des abréviations"
    int addNewWords = 0;           // 1183 "Ajout des nouveaux mots au dictionnaire"
    int spellCheckWhileTyping = 0; // 1199 "Vérifier l'orthographe en cours de frappe"
    int listFollowsCaret = 0;      // 1197
    int noRepeatFirst = 0;         // 1195 "Ne pas reproposer le 1er mot de la liste"
    int noRepeatList = 0;          // 1193 "Ne pas reproposer la liste"
    // Speech options of the speech settings window. They are what the reading uses; their start values are the
    // window's: rate -2, letter pause 4 (400 ms), volume 60, the word being read highlighted in light blue.
    int readTypedWord = 0;                  // 1120 "Lire le mot saisi"
    int readTypedCharacter = 0;             // 1199 "Lire le caractère saisi"
    int spelling = 0;                       // 1164 "Epellation"
    int readSentence = 0;                   // 1165 "Lire la  phrase"
    int followText = 1;                     // 1052 "Suivi du texte"
    int speedPosition = 8;                  // slider 1051: the speech rate is the position - 10
    int spellingSpeedPosition = 6;          // slider 1053: the letter pause is 10 - the position, in tenths
    int volumePosition = 60;                // slider 1050
    Colour speechWindowColour = 0x00FDE89D; // button 1048, swatch 1210: the colour of the word being read
    int dictionaryOff = 0;        // 1234 "Dictionnaire désactivé uniquement retour vocal" (behind marker 123)
    int voiceLine = 0;            // line of the voice combo 1049 (behind marker 124)
    int readSuggestionNumber = 0; // 1237 "Lire le numero de la suggestion" (behind marker 125)
    int keypadPlusReads = 0;      // 1236, keypad "+" reads the suggestions (behind marker 125)

    bool operator==(const WritingAidConfig&) const = default;
};

// The 925 bytes of a configuration. Faces longer than their field are cut (the list face at 31 characters,
// the others at 254), so every face ends with a NUL inside its field.
std::string EncodeConfiguration(const WritingAidConfig& config);

// What a read found. A field that the bytes do not reach keeps its former value.
struct ConfigurationReadResult {
    bool opened = false;   // the file could be read (false: nothing changed)
    int size = 0;          // bytes in the file
    bool complete = false; // every field of the unmarked part was there (897 bytes or more)
    bool marked1 = false;  // marker 123 found: "dictionary off" was read
    bool marked2 = false;  // marker 124 found: the voice line was read
    bool marked3 = false;  // marker 125 found: options 1237 and 1236 were read
    // A sentence for the user when the file was cut short ("" otherwise).
    std::string problem;
};

// Decodes bytes into a configuration, field by field, stopping where the bytes end. Faces are taken up to their
// NUL, or cut at the end of their field when it has none (the list face at 31 characters).
ConfigurationReadResult DecodeConfiguration(std::string_view bytes, WritingAidConfig& config);

// Writes the file through a temporary file and a rename: the former file stays whole when the folder cannot be
// written. False on failure (the reason in *error when given).
bool WriteConfigurationFile(const std::string& path, const WritingAidConfig& config, std::string* error = nullptr);
// Reads a file; a file that cannot be opened changes nothing (opened false).
ConfigurationReadResult ReadConfigurationFile(const std::string& path, WritingAidConfig& config);

// Where the default configuration is read (the user's copy, else the shipped one) and written (the user's copy).
std::string DefaultConfigurationReadPath();
std::string DefaultConfigurationWritePath();

} // namespace penwick
