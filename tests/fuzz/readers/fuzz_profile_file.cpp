// Fuzz target of the profile file reader: any input is read without a crash, a hang or a leak; what it gives,
// put into the tables and written again by our writer, reads back whole and writes out the same bytes again.
#include "fuzz_input.h"

#include "morello2/adaptation/profile_file.h"
#include "morello2/adaptation/profiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ResetProfileTables();
    CreateProfileRecord("Lecture");
    AddAdaptationRecord(0, kModeSyllables, "Syllabes");
    AddAdaptationRecord(0, kModeFirstSound + 3, "Son \"ou\"");
    AddAdaptationRecord(0, kModeCapitals, "Majuscules");
    CreateProfileRecord("Couleurs");
    AddAdaptationRecord(1, kModeAlternateWords, "Mots");
    AddWordListEntry("maison", 1);
    AddWordListEntry("ch", 0);
    fuzzinput::WriteSeeds(fuzzinput::EmptyCorpus(*argc, *argv), {SerializeProfiles(-1, 2), SerializeProfiles(1, 0),
                                                                 fuzzinput::Int32(1) + std::string(64, 'a')});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const ParsedProfileFile parsed = ParseProfileFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.profiles.size() > static_cast<size_t>(kProfileTableCapacity)) std::abort();
    if (parsed.wordList.size() > static_cast<size_t>(kWordListCapacity)) std::abort();
    for (const ParsedProfile& p : parsed.profiles)
        if (p.rows.size() > static_cast<size_t>(kProfileRowLimit)) std::abort();
    if (!parsed.error.empty() || parsed.profiles.empty()) return 0;
    ResetProfileTables();
    InstallParsedProfiles(parsed);
    const int reading = parsed.readingBarChoice.value_or(0);
    const std::string written = SerializeProfiles(-1, reading);
    const ParsedProfileFile again = ParseProfileFile(written);
    // Our own file is read whole, with every profile it was written from.
    if (!again.error.empty() || again.profiles.size() != parsed.profiles.size()) std::abort();
    ResetProfileTables();
    InstallParsedProfiles(again);
    if (SerializeProfiles(-1, reading) != written) std::abort();
    return 0;
}
