// The user's list of voice commands and its binary file "liste-Abr2-Reco.txt" in the user's data folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One spoken command: the phrase, the program or file it opens, its argument (or a document path) and the
// e-mail address of the mail command. All texts are 1252 bytes.
struct VoiceCommand {
    std::string phrase;
    std::string file;
    std::string argument;
    std::string mail;
    int rtfFlag = 0; // "Cocher si l'application ouvre des fichiers .rtf": kept and shown only
};

inline constexpr const char* kVoiceCommandFileName = "liste-Abr2-Reco.txt";
// The list holds at most this many entries; a save beyond it is refused.
inline constexpr int kMaxVoiceCommands = 1000;
// A text of an entry (phrase, file, argument or mail) holds at most this many bytes.
inline constexpr int kMaxVoiceCommandField = 4096;

enum class VoiceListStatus {
    Ok,
    Missing,     // no file: the list is empty
    BadCount,    // the count is negative or above kMaxVoiceCommands: nothing is taken
    Truncated,   // the file ends inside an entry: the whole entries before it are kept
    FieldTooLong // a length is negative or above kMaxVoiceCommandField: the entries before it are kept
};

struct VoiceListRead {
    VoiceListStatus status = VoiceListStatus::Ok;
    std::vector<VoiceCommand> entries;
};

// The file's bytes: the count, then for each entry four length-prefixed texts and the flag, little-endian int32.
std::string SerializeVoiceCommands(const std::vector<VoiceCommand>& entries);
VoiceListRead ParseVoiceCommands(std::string_view bytes);

// Reads and writes a list file; the write goes through a temporary file renamed over the old one, so a failed
// write leaves the former file whole. False (with the reason in *error) when the file could not be written.
VoiceListRead ReadVoiceCommandFile(const std::string& path);
bool WriteVoiceCommandFile(const std::string& path, const std::vector<VoiceCommand>& entries,
                           std::string* error = nullptr);

// A French sentence (UTF-8) for a list file that could not be read whole; empty for Ok and Missing.
std::string VoiceListProblem(VoiceListStatus status);

// The program's list, loaded at start-up from the user's data folder (else the program folder's shipped one).
extern std::vector<VoiceCommand> g_voiceCommands;
// The problem of the last LoadVoiceCommands (Ok when the file was whole or missing).
extern VoiceListStatus g_voiceCommandsLoadStatus;

// Loads g_voiceCommands from the program folder's list file (an empty list when it is missing or unreadable).
void LoadVoiceCommands();
// Writes g_voiceCommands to the program folder's list file; false when it could not be written.
bool SaveVoiceCommands();

// The list editor's "Sauvegarder": nothing unless the phrase and one of file, argument and mail are given; an
// entry with exactly the same phrase (letter case included) takes the new texts, else the entry is appended
// while the list has room. Returns the entry's index, or -1 when nothing was saved.
int StoreVoiceCommand(std::vector<VoiceCommand>& entries, const VoiceCommand& entry);
// Removes the entry at an index; false when there is none.
bool RemoveVoiceCommand(std::vector<VoiceCommand>& entries, int index);

// The first entry whose phrase (without regard to letter case) the utterance holds, hyphens said as blanks, and
// that has a file or an argument; -1 when none applies.
int FindUserVoiceCommand(std::string_view spoken, const std::vector<VoiceCommand>& entries);
// True for an entry that opens its argument as a document in the editor (its file names the program itself).
bool OpensInEditor(const VoiceCommand& entry);
