// Reader and writer of the binary abbreviation list file.
#include "morello2/prediction/abbreviation_list_file.h"

#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace {

// Reads four bytes, lowest first, and moves at past them. The caller keeps at within bytes.size():
// the subtraction is unsigned and would wrap round otherwise. On failure neither at nor value
// changes.
bool ReadInt32(std::string_view bytes, std::size_t& at, std::int32_t& value) {
    if (bytes.size() - at < 4) return false;
    std::uint32_t u = 0;
    // From the highest byte down, each step shifts the earlier ones up: E7 03 00 00 gives 0x3E7,
    // that is 999.
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    value = static_cast<std::int32_t>(u);
    at += 4;
    return true;
}

bool ReadField(std::string_view bytes, std::size_t& at, std::string& field) {
    std::int32_t length = 0;
    // The sign is tested before the cast, which would turn -1 into a huge size. The length is
    // compared with the bytes left rather than added to at, so a large one cannot overflow the
    // sum.
    if (!ReadInt32(bytes, at, length) || length < 0 || static_cast<std::size_t>(length) > bytes.size() - at)
        return false;
    field.assign(bytes.substr(at, static_cast<std::size_t>(length)));
    at += static_cast<std::size_t>(length);
    return true;
}

// The lists this run read only in part, and the copy the last write over one of them kept.
std::set<std::string> g_damagedLists;
// Emptied at the start of each write and set only once a copy has succeeded.
std::string g_lastDamagedCopy;

// Copies a damaged list beside itself under a name no other copy has; false when it cannot be copied.
bool KeepDamagedListAside(const std::string& path) {
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::filesystem::path from = platform::PathFrom1252(path);
    std::error_code error;
    // The stamp is exact to the second, so copies made within one second are told apart by a
    // suffix: none for the first, then "-2" up to "-99". When all 99 names are taken the function
    // gives up, and the write that asked for the copy is refused.
    for (int n = 1; n < 100; ++n) {
        std::string name = path + ".abime-" + stamp;
        if (n > 1) name += "-" + std::to_string(n);
        const std::filesystem::path to = platform::PathFrom1252(name);
        if (std::filesystem::exists(to, error)) continue;
        if (!std::filesystem::copy_file(from, to, error)) return false;
        g_lastDamagedCopy = name;
        return true;
    }
    return false;
}

// Shifting the unsigned value puts the lowest byte first whatever the machine's own byte order;
// ReadInt32 expects that order.
void WriteInt32(std::string& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((u >> shift) & 0xFF);
}

} // namespace

namespace {

AbbreviationFileResult ReadList(const std::string& path, std::vector<AbbreviationPair>& entries, int limit) {
    AbbreviationFileResult result;
    std::ifstream in = platform::OpenRegularFile1252(path);
    if (!in) return result;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return result;
    result.opened = true;
    // The caller's list is emptied only now that the content is in memory, so a failed opening or
    // read leaves it alone. A file too short for its count gives opened true, whole false and an
    // empty list.
    entries.clear();
    std::size_t at = 0;
    std::int32_t count = 0;
    if (!ReadInt32(content, at, count) || count < 0) return result;
    bool whole = true;
    // The count only bounds the loop and reserves no memory: if it announces far more entries than
    // the file holds, reading stops at the first field that does not fit.
    for (std::int32_t i = 0; i < count; ++i) {
        AbbreviationPair entry;
        if (!ReadField(content, at, entry.first) || !ReadField(content, at, entry.second)) {
            whole = false;
            break;
        }
        // Entries past the limit are still decoded so that at keeps advancing, but dropping them
        // makes the result partial: 1001 entries with a limit of 999 give 999 and whole false.
        if (static_cast<int>(entries.size()) < limit)
            entries.push_back(std::move(entry));
        else
            whole = false;
    }
    result.whole = whole && at == content.size();
    return result;
}

} // namespace

AbbreviationFileResult ReadAbbreviationListFile(const std::string& path, std::vector<AbbreviationPair>& entries,
                                                int limit) {
    const AbbreviationFileResult result = ReadList(path, entries, limit);
    // An empty file holds nothing to lose.
    std::error_code error;
    // The size is asked only for a file that was opened but not read whole. If the query fails,
    // file_size returns the largest value, not 0, so the list still counts as damaged.
    if (result.whole || !result.opened || std::filesystem::file_size(platform::PathFrom1252(path), error) == 0)
        g_damagedLists.erase(path);
    else
        g_damagedLists.insert(path);
    return result;
}

// The sizes are byte counts, with no terminator. A single entry "bjr" for "bonjour" takes 4 + 4 +
// 3 + 4 + 7 = 22 bytes.
std::string EncodeAbbreviationList(const std::vector<AbbreviationPair>& entries) {
    std::string out;
    WriteInt32(out, static_cast<std::int32_t>(entries.size()));
    for (const auto& [key, text] : entries) {
        WriteInt32(out, static_cast<std::int32_t>(key.size()));
        out += key;
        WriteInt32(out, static_cast<std::int32_t>(text.size()));
        out += text;
    }
    return out;
}

// The damage is looked up by the path string itself, so the write must spell the path as the read
// did for the copy to be made.
bool WriteAbbreviationListFile(const std::string& path, const std::vector<AbbreviationPair>& entries) {
    g_lastDamagedCopy.clear();
    if (g_damagedLists.count(path)) {
        std::error_code error;
        // A damaged file that has since disappeared leaves nothing to copy, and the write goes
        // ahead.
        const bool stillThere = std::filesystem::is_regular_file(platform::PathFrom1252(path), error);
        if (stillThere && !KeepDamagedListAside(path)) return false;
        // The mark goes as soon as the copy exists, so a retry after a failed write makes no
        // second copy.
        g_damagedLists.erase(path);
    }
    return platform::WriteFileSafely(platform::PathFrom1252(path), EncodeAbbreviationList(entries));
}

std::string LastDamagedListCopy() {
    return g_lastDamagedCopy;
}
