// Kinds of documents by their name, the file-name helpers and the converter log's verdict.
#include "morello2/documents/document_kinds.h"

#include "platform/system/cp1252.h"
#include "platform/system/paths.h"

#include <filesystem>

namespace {

// Sorts files by the last characters of their names, cuts paths and titles, and reads a
// converter's log, all without opening a file. The tests on names and on the log lower-case their
// text first, because the comparisons themselves are exact. The functions share no state and can
// be called in any order; only GetFileLength asks the file system.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

DocumentKind DocumentKindOf(std::string_view path) {
    if (path.size() <= 3) return DocumentKind::PlainText;
    const std::string lower = platform::ToLower1252(path);
    if (EndsWith(lower, "pdf")) return DocumentKind::Pdf;
    if (EndsWith(lower, "rtf")) return DocumentKind::Rtf;
    if (lower.size() > 4) {
        for (const char* end : {"epub", "mobi", "azw", "htm", "html"})
            if (EndsWith(lower, end)) return DocumentKind::EbookOrWebPage;
        // Catches names such as "book.azw3": of its last 4 characters, the first 3 are "azw".
        if (lower.compare(lower.size() - 4, 3, "azw") == 0) return DocumentKind::EbookOrWebPage;
    }
    if (EndsWith(lower, "odt") || EndsWith(lower, "docx")) return DocumentKind::WordOrOpenDocument;
    return DocumentKind::PlainText;
}

bool IsDocxOrRtfName(std::string_view path) {
    if (path.size() <= 4) return false;
    const std::string last = platform::ToLower1252(path.substr(path.size() - 4));
    // The last 4 characters are kept, so "rtf" is compared from the second one: "a.rtf" leaves
    // ".rtf".
    return last == "docx" || last.compare(1, 3, "rtf") == 0;
}

bool IsImageFileName(std::string_view name) {
    if (name.size() < 4) return false;
    const std::string last = platform::ToLower1252(name.substr(name.size() - 3));
    for (const char* end : {"bmp", "gif", "png", "jpg", "peg", "jp2", "jpc", "j2k", "iff", "tif"})
        if (last == end) return true;
    return false;
}

bool IsPdfFileName(std::string_view name) {
    return name.size() >= 4 && EndsWith(platform::ToLower1252(name), "pdf");
}

std::uintmax_t GetFileLength(const std::string& path1252) {
    std::error_code error;
    const std::filesystem::path path = platform::PathFrom1252(path1252);
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // On failure file_size returns the largest possible value, so the error must be tested or the
    // file would look huge.
    return error ? 0 : size;
}

std::string TitleFromFileName(const std::string& fileName, bool fourthOnly) {
    const size_t n = fileName.size();
    // Also keeps n - 5 from wrapping below zero.
    if (n <= 4) return fileName;
    // "lettre.docx" has 11 characters, so the dot is at index 6 and 6 characters are kept.
    // "a..txt" gives "a" here, but "a." with fourthOnly.
    if (!fourthOnly && fileName[n - 5] == '.') return fileName.substr(0, n - 5);
    if (fileName[n - 4] == '.') return fileName.substr(0, n - 4);
    return fileName;
}

std::string FileNameOfPath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

int ConverterLogStatusOfText(std::string_view log) {
    std::string joined;
    joined.reserve(log.size());
    for (char c : log)
        if (c != '\n' && c != '\r') joined += c;
    const std::string text = platform::ToLower1252(joined);
    if (text.find("output saved", 1) != std::string::npos) return 1;
    for (const char* error : {"errno", "error code", "cannot read", "index error", "indexerror"})
        if (text.find(error) != std::string::npos) return -1;
    return 0;
}
