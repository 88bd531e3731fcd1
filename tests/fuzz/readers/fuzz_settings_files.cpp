// Fuzz target of the small settings and list files: the voice command list, the on-screen keyboard's settings,
// the custom pronunciations, the abbreviation list, Morello2's and Penwick's project settings and Penwick's
// configuration. The input's first byte picks the reader, the rest is the file. Any input is read without a
// crash, a hang or a leak, within the readers' limits; what was read, written again by our writer, reads back
// the same.
#include "fuzz_input.h"

#include "morello2/adaptation/custom_pronunciations.h"
#include "morello2/app/project_file.h"
#include "morello2/dictation/voice_command_list.h"
#include "morello2/prediction/abbreviation_list_file.h"
#include "morello2/prediction/keyboard_settings_file.h"
#include "penwick/documents/project_file.h"
#include "penwick/engine/writing_aid_config.h"

#include <cstdlib>

namespace {

// The order is part of the input format: the first byte modulo kReaders picks the value. With
// seven readers, a byte of 9 gives 2, the pronunciations. A value inserted in the middle would
// make stored inputs reach another reader, and kReaders must stay last to remain the count.
enum Reader : std::uint8_t {
    kVoiceCommands,
    kKeyboard,
    kPronunciations,
    kAbbreviations,
    kProject,
    kPenwickProject,
    kPenwickConfiguration,
    kReaders
};

// Created once at start-up and kept until the process ends. Each Hold replaces the content under
// the same path, so a reader must be done with one content before the next is held.
fuzzinput::MemoryFile* g_file = nullptr;

// Puts the reader's number in front of the file's bytes, the layout that LLVMFuzzerTestOneInput
// takes apart again.
std::string Seed(Reader reader, const std::string& bytes) {
    return std::string(1, static_cast<char>(reader)) + bytes;
}

// Aborts instead of using assert, so the checks also work in builds with NDEBUG, and the fuzzer
// keeps the input that failed.
void Check(bool sound) {
    if (!sound) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    g_file = new fuzzinput::MemoryFile;
    const std::vector<VoiceCommand> commands = {{"ouvre mes notes", "/home/eleve/notes.rtf", "", "", 1},
                                                {"courrier", "", "", "maitresse@ecole.fr", 0}};
    ProjectSettings project;
    project.readingSpeed = 3;
    project.volume = 60;
    fuzzinput::WriteSeeds(fuzzinput::EmptyCorpus(*argc, *argv),
                          {Seed(kVoiceCommands, SerializeVoiceCommands(commands)),
                           Seed(kKeyboard, EncodeKeyboardSettings(KeyboardSettingsRecord{})),
                           Seed(kPronunciations, FormatPronunciationFile({"Mr", "St"}, {"monsieur", "saint"})),
                           Seed(kAbbreviations, EncodeAbbreviationList({{"stp", "s'il te plait"}, {"bjr", "bonjour"}})),
                           Seed(kProject, EncodeProjectSettings(project)),
                           Seed(kPenwickProject,
                                [] {
                                    // The bytes are held in a named vector because begin and end
                                    // must come from the same object; two separate calls would
                                    // give iterators of two vectors.
                                    const std::vector<char> b =
                                        penwick::WriteProjectSettings(penwick::ProjectSettings{});
                                    return std::string(b.begin(), b.end());
                                }()),
                           Seed(kPenwickConfiguration, penwick::EncodeConfiguration(penwick::WritingAidConfig{}))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Reader reader = static_cast<Reader>(data[0] % kReaders);
    // An input of one byte leaves an empty view, so each reader also meets the empty file.
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (reader) {
    case kVoiceCommands: {
        const VoiceListRead read = ParseVoiceCommands(bytes);
        Check(read.entries.size() <= static_cast<size_t>(kMaxVoiceCommands));
        // Only the status and the number of entries are compared here, not the fields of each
        // command.
        const VoiceListRead again = ParseVoiceCommands(SerializeVoiceCommands(read.entries));
        Check(again.status == VoiceListStatus::Ok && again.entries.size() == read.entries.size());
        break;
    }
    case kKeyboard: {
        KeyboardSettingsRecord record;
        // The result is not checked, since a short or odd input may be refused. Whatever the
        // record then holds must still survive the round trip.
        DecodeKeyboardSettings(bytes, record);
        KeyboardSettingsRecord again;
        // A record from our own writer must give 20, whatever the input was like.
        Check(DecodeKeyboardSettings(EncodeKeyboardSettings(record), again) == 20);
        Check(EncodeKeyboardSettings(again) == EncodeKeyboardSettings(record));
        break;
    }
    case kPronunciations: {
        const PronunciationFile file = ParsePronunciationFile(bytes);
        // The two lists run in parallel, one spoken form for each word, and the writer takes them
        // as a pair.
        Check(file.words.size() == file.spoken.size());
        const PronunciationFile again = ParsePronunciationFile(FormatPronunciationFile(file.words, file.spoken));
        Check(again.words == file.words && again.spoken == file.spoken);
        break;
    }
    case kAbbreviations: {
        std::vector<AbbreviationPair> entries;
        // The limit of 500 is passed to the reader and checked on its result. The file always
        // exists, so it must open even when its content is nonsense.
        const AbbreviationFileResult read = ReadAbbreviationListFile(g_file->Hold(bytes), entries, 500);
        Check(read.opened && entries.size() <= 500);
        std::vector<AbbreviationPair> again;
        // Holding the written list overwrites the input's file, which the first read has finished
        // with.
        Check(ReadAbbreviationListFile(g_file->Hold(EncodeAbbreviationList(entries)), again, 500).whole);
        Check(again == entries);
        break;
    }
    case kProject:
        // Input the decoder refuses gives no value and there is nothing to compare; only accepted
        // settings must come back equal.
        if (const std::optional<ProjectSettings> s = DecodeProjectSettings(bytes))
            Check(DecodeProjectSettings(EncodeProjectSettings(*s)) == s);
        break;
    case kPenwickProject: {
        penwick::ProjectSettings s;
        penwick::ReadProjectSettings(std::vector<char>(bytes.begin(), bytes.end()), s);
        penwick::ProjectSettings again;
        penwick::ReadProjectSettings(penwick::WriteProjectSettings(s), again);
        // The two settings are compared through the bytes they are written as, so a difference
        // that the writer does not store goes unnoticed.
        Check(penwick::WriteProjectSettings(again) == penwick::WriteProjectSettings(s));
        break;
    }
    case kPenwickConfiguration: {
        penwick::WritingAidConfig config;
        penwick::DecodeConfiguration(bytes, config);
        penwick::WritingAidConfig again;
        penwick::DecodeConfiguration(penwick::EncodeConfiguration(config), again);
        Check(penwick::EncodeConfiguration(again) == penwick::EncodeConfiguration(config));
        break;
    }
    // The modulo keeps the value below kReaders, so no input gets here; the branch covers the
    // enumerator that is only a count.
    default:
        break;
    }
    return 0;
}
