// The abbreviation file: reading as far as it is sound, writing whole, and the short-form search.
#include "morello2/prediction/abbreviations.h"

#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"

#include <cstdint>

namespace {

bool ReadInt(std::string_view bytes, std::size_t& at, std::int32_t& value) {
    if (bytes.size() - at < 4) return false;
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    value = static_cast<std::int32_t>(v);
    at += 4;
    return true;
}

bool ReadText(std::string_view bytes, std::size_t& at, std::string& text) {
    std::int32_t length = 0;
    if (!ReadInt(bytes, at, length) || length < 0 || static_cast<std::size_t>(length) > bytes.size() - at) return false;
    text.assign(bytes.substr(at, static_cast<std::size_t>(length)));
    at += static_cast<std::size_t>(length);
    return true;
}

void PutInt(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

} // namespace

AbbreviationFile ParseAbbreviationFile(std::string_view bytes) {
    AbbreviationFile file;
    std::size_t at = 0;
    std::int32_t count = 0;
    if (!ReadInt(bytes, at, count) || count < 0) {
        file.damaged = true;
        return file;
    }
    for (std::int32_t k = 0; k < count; ++k) {
        if (static_cast<int>(file.entries.size()) >= kAbbreviationLimit) {
            file.damaged = true;
            break;
        }
        std::string shortForm, text;
        if (!ReadText(bytes, at, shortForm) || !ReadText(bytes, at, text)) {
            file.damaged = true;
            break;
        }
        file.entries.emplace_back(std::move(shortForm), std::move(text));
    }
    return file;
}

std::string FormatAbbreviationFile(const AbbreviationTable& table) {
    std::string out;
    PutInt(out, static_cast<std::int32_t>(table.size()));
    for (const auto& [shortForm, text] : table) {
        PutInt(out, static_cast<std::int32_t>(shortForm.size()));
        out += shortForm;
        PutInt(out, static_cast<std::int32_t>(text.size()));
        out += text;
    }
    return out;
}

std::string AbbreviationReadPath(std::string_view fileName) {
    return platform::ReadFilePath(fileName);
}

std::string AbbreviationWritePath(std::string_view fileName) {
    return platform::UserFilePath(fileName);
}

bool ReadAbbreviationFile(const std::string& path, AbbreviationTable& table, bool* damaged) {
    const platform::FileRead read = platform::ReadWholeFile1252(path, kAbbreviationFileMaxBytes);
    if (damaged)
        *damaged = read.error == platform::ReadError::TooBig || read.error == platform::ReadError::NotRegularFile;
    if (!read.ok()) return false;
    AbbreviationFile file = ParseAbbreviationFile(read.bytes);
    if (damaged) *damaged = file.damaged;
    table = std::move(file.entries);
    return true;
}

bool WriteAbbreviationFile(const std::string& path, const AbbreviationTable& table, std::string* error) {
    return platform::WriteFileSafely(platform::PathFrom1252(path), FormatAbbreviationFile(table), error);
}

int FindAbbreviation(const AbbreviationTable& table, std::string_view shortForm) {
    const std::string wanted = platform::ToLower1252(shortForm);
    for (std::size_t k = 0; k < table.size(); ++k)
        if (platform::ToLower1252(table[k].first) == wanted) return static_cast<int>(k);
    return -1;
}
