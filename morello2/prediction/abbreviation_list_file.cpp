// Reader and writer of the binary abbreviation list file.
#include "morello2/prediction/abbreviation_list_file.h"

#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

bool ReadInt32(std::string_view bytes, std::size_t& at, std::int32_t& value) {
    if (bytes.size() - at < 4) return false;
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    value = static_cast<std::int32_t>(u);
    at += 4;
    return true;
}

bool ReadField(std::string_view bytes, std::size_t& at, std::string& field) {
    std::int32_t length = 0;
    if (!ReadInt32(bytes, at, length) || length < 0 || static_cast<std::size_t>(length) > bytes.size() - at)
        return false;
    field.assign(bytes.substr(at, static_cast<std::size_t>(length)));
    at += static_cast<std::size_t>(length);
    return true;
}

void WriteInt32(std::string& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((u >> shift) & 0xFF);
}

} // namespace

AbbreviationFileResult ReadAbbreviationListFile(const std::string& path, std::vector<AbbreviationPair>& entries,
                                                int limit) {
    AbbreviationFileResult result;
    std::ifstream in = platform::OpenRegularFile1252(path);
    if (!in) return result;
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return result;
    result.opened = true;
    entries.clear();
    std::size_t at = 0;
    std::int32_t count = 0;
    if (!ReadInt32(content, at, count) || count < 0) return result;
    bool whole = true;
    for (std::int32_t i = 0; i < count; ++i) {
        AbbreviationPair entry;
        if (!ReadField(content, at, entry.first) || !ReadField(content, at, entry.second)) {
            whole = false;
            break;
        }
        if (static_cast<int>(entries.size()) < limit)
            entries.push_back(std::move(entry));
        else
            whole = false;
    }
    result.whole = whole && at == content.size();
    return result;
}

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

bool WriteAbbreviationListFile(const std::string& path, const std::vector<AbbreviationPair>& entries) {
    return platform::WriteFileSafely(platform::PathFrom1252(path), EncodeAbbreviationList(entries));
}
