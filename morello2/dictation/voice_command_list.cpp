// The user's list of voice commands: its binary file read with bounds and written whole or not at all.
#include "morello2/dictation/voice_command_list.h"

#include "morello2/app/app_globals.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/safe_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>

// Holds the voice commands in memory and converts them to and from a compact binary file.
// LoadVoiceCommands reads and parses the file into this list, and SaveVoiceCommands serialises the
// list and writes it back. Storing, removing and finding work on the vector they are given, so a
// change reaches the disk only with a save. SerializeVoiceCommands and ParseVoiceCommands must
// keep the same field order and the same limits, or files already written stop reading back.
std::vector<VoiceCommand> g_voiceCommands;
VoiceListStatus g_voiceCommandsLoadStatus = VoiceListStatus::Ok;

namespace {

// Writes the lowest byte first whatever the machine's own byte order: 300 becomes the bytes 2C 01
// 00 00. The unsigned copy gives negative values a plain bit pattern to shift.
void PutInt(std::string& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
    // A text longer than a field holds is cut, so that the file always reads back.
    const size_t n = std::min<size_t>(text.size(), kMaxVoiceCommandField);
    // The prefix is the length after cutting, so it matches the bytes that follow.
    PutInt(out, static_cast<int32_t>(n));
    out.append(text.substr(0, n));
}

// Reads from a byte text with a cursor; every read says whether the bytes were there.
struct Reader {
    std::string_view bytes;
    // Must never pass bytes.size(), because the remaining length is found by an unsigned
    // subtraction that would wrap to a huge value.
    size_t at = 0;
    bool Int(int32_t& value) {
        if (bytes.size() - at < 4) return false;
        // Each byte goes through unsigned char first; a byte from 0x80 up would otherwise extend
        // its sign over the higher bytes.
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
        at += 4;
        value = static_cast<int32_t>(v);
        return true;
    }
};

} // namespace

std::string SerializeVoiceCommands(const std::vector<VoiceCommand>& entries) {
    std::string out;
    // The count written is the capped one, so the parser does not meet a count it rejects.
    const size_t count = std::min<size_t>(entries.size(), kMaxVoiceCommands);
    PutInt(out, static_cast<int32_t>(count));
    for (size_t k = 0; k < count; ++k) {
        const VoiceCommand& e = entries[k];
        PutText(out, e.phrase);
        PutText(out, e.file);
        PutText(out, e.argument);
        PutText(out, e.mail);
        PutInt(out, e.rtfFlag);
    }
    return out;
}

// An entry joins the result only after its four texts and its flag have been read, so each early
// return leaves whole entries behind. Bytes after the last counted entry are not looked at.
VoiceListRead ParseVoiceCommands(std::string_view bytes) {
    VoiceListRead result;
    Reader r{bytes};
    int32_t count = 0;
    if (!r.Int(count)) {
        result.status = VoiceListStatus::Truncated;
        return result;
    }
    if (count < 0 || count > kMaxVoiceCommands) {
        result.status = VoiceListStatus::BadCount;
        return result;
    }
    for (int32_t k = 0; k < count; ++k) {
        VoiceCommand e;
        // The same order as in SerializeVoiceCommands; the file carries no field names to tell the
        // texts apart.
        std::string* texts[] = {&e.phrase, &e.file, &e.argument, &e.mail};
        for (std::string* text : texts) {
            int32_t length = 0;
            if (!r.Int(length)) {
                result.status = VoiceListStatus::Truncated;
                return result;
            }
            // The sign is tested before the casts below, where a negative length would become an
            // enormous size.
            if (length < 0 || length > kMaxVoiceCommandField) {
                result.status = VoiceListStatus::FieldTooLong;
                return result;
            }
            // Compares with what remains, so the cursor never moves past the end.
            if (bytes.size() - r.at < static_cast<size_t>(length)) {
                result.status = VoiceListStatus::Truncated;
                return result;
            }
            text->assign(bytes.substr(r.at, static_cast<size_t>(length)));
            r.at += static_cast<size_t>(length);
        }
        int32_t flag = 0;
        if (!r.Int(flag)) {
            result.status = VoiceListStatus::Truncated;
            return result;
        }
        e.rtfFlag = flag != 0 ? 1 : 0;
        result.entries.push_back(std::move(e));
    }
    return result;
}

VoiceListRead ReadVoiceCommandFile(const std::string& path) {
    platform::ReadError error = platform::ReadError::None;
    std::ifstream in = platform::OpenRegularFile(path, &error);
    // Kept apart from other failures, because LoadVoiceCommands treats an absent list as no
    // problem.
    if (error == platform::ReadError::Missing) {
        VoiceListRead missing;
        missing.status = VoiceListStatus::Missing;
        return missing;
    }
    // A folder, a pipe or a failing file in its place is a list that could not be read.
    if (!in) return ParseVoiceCommands({});
    // The largest well-formed file is bounded; reading stops a little beyond it, so a huge foreign file is
    // never taken whole into memory.
    constexpr size_t kLargest = 4 + size_t(kMaxVoiceCommands) * (4 * (4 + size_t(kMaxVoiceCommandField)) + 4);
    std::string bytes;
    // With 1000 entries of four 4096-byte texts the largest file is 4 + 1000 * 16404 = 16404004
    // bytes, and the buffer has one more.
    bytes.resize(kLargest + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A shorter file ends the read early, which is the usual case; gcount gives the bytes really
    // received, and the rest of the buffer must not reach the parser.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return ParseVoiceCommands(bytes);
}

bool WriteVoiceCommandFile(const std::string& path, const std::vector<VoiceCommand>& entries, std::string* error) {
    return platform::WriteFileSafely(path, SerializeVoiceCommands(entries), error);
}

std::string VoiceListProblem(VoiceListStatus status) {
    switch (status) {
    case VoiceListStatus::BadCount:
        return "La liste des commandes vocales est illisible (nombre de commandes incorrect) : elle n'est pas "
               "chargée.";
    case VoiceListStatus::Truncated:
        return "La liste des commandes vocales est incomplète : seules les commandes entières sont chargées.";
    case VoiceListStatus::FieldTooLong:
        return "La liste des commandes vocales est abîmée : seules les commandes lisibles sont chargées.";
    default:
        return {};
    }
}

void LoadVoiceCommands() {
    // The user's own list, else one shipped beside the program.
    VoiceListRead read = ReadVoiceCommandFile(platform::ReadFilePath(kVoiceCommandFileName));
    // The entries are taken whatever the status, so a damaged file still gives its readable
    // beginning, and the former list is replaced in every case.
    g_voiceCommands = std::move(read.entries);
    g_voiceCommandsLoadStatus = read.status == VoiceListStatus::Missing ? VoiceListStatus::Ok : read.status;
}

bool SaveVoiceCommands() {
    // Into the user's folder: the program folder is shared by every user and is not writable once installed.
    return WriteVoiceCommandFile(platform::UserFilePath(kVoiceCommandFileName), g_voiceCommands);
}

int StoreVoiceCommand(std::vector<VoiceCommand>& entries, const VoiceCommand& entry) {
    if (entry.phrase.empty()) return -1;
    if (entry.file.empty() && entry.argument.empty() && entry.mail.empty()) return -1;
    // Searched before the room is checked, so an existing phrase can still be changed in a full
    // list. The whole entry is replaced, its flag included.
    for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].phrase == entry.phrase) {
            entries[k] = entry;
            return static_cast<int>(k);
        }
    }
    if (entries.size() >= static_cast<size_t>(kMaxVoiceCommands)) return -1;
    entries.push_back(entry);
    return static_cast<int>(entries.size()) - 1;
}

bool RemoveVoiceCommand(std::vector<VoiceCommand>& entries, int index) {
    // The negative test comes first, as the cast would turn -1 into a very large index. After a
    // removal the later entries move down by one, so indexes kept elsewhere no longer fit.
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
    entries.erase(entries.begin() + index);
    return true;
}

// The order of the list decides: with "ouvre" before "ouvre courrier", the utterance "ouvre
// courrier" gives the first. The phrase is sought as a plain substring, so "port" is also found in
// "porte".
int FindUserVoiceCommand(std::string_view spoken, const std::vector<VoiceCommand>& entries) {
    std::string text = platform::ToLower1252(spoken);
    for (char& c : text)
        if (c == '-') c = ' ';
    for (size_t k = 0; k < entries.size(); ++k) {
        const VoiceCommand& e = entries[k];
        const std::string phrase = platform::ToLower1252(e.phrase);
        // An empty phrase would be found in any utterance. An entry with only a mail address is
        // passed over here, although StoreVoiceCommand accepts it.
        if (phrase.empty() || (e.file.empty() && e.argument.empty())) continue;
        if (text.find(phrase) != std::string::npos) return static_cast<int>(k);
    }
    return -1;
}

bool OpensInEditor(const VoiceCommand& entry) {
    // The name may stand anywhere in the file text, in any letter case, so a full path counts too.
    // RunVoiceCommand asks this first, before it looks for a program.
    return platform::ToLower1252(entry.file).find("quenmar") != std::string::npos;
}
