// How a file reaches the editor, told from the end of its name, and the small file-name helpers of the open
// commands: the docx-or-rtf test, the image test, the file's length, the title after the file name, and the
// verdict of a converter's log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the opener does with a file: stream it as RTF, import it through the word-processor converter, convert
// it with the e-book converter (e-books and web pages), test it for text first (PDF), or load it as plain text.
enum class DocumentKind { PlainText, Rtf, WordOrOpenDocument, EbookOrWebPage, Pdf };

// The kind from the last characters of the path, compared without case and without testing the dot: "pdf",
// "rtf", "odt", "docx"; "epub", "mobi", "azw", "azw" and one more character, "htm", "html" for a path longer
// than 4 characters. Everything else, and a path of 3 characters or fewer, is plain text.
DocumentKind DocumentKindOf(std::string_view path);

// True when the path has more than 4 characters and ends in "docx" or "rtf", without case.
bool IsDocxOrRtfName(std::string_view path);

// True when the name has at least 4 characters and ends, without case, in one of "bmp", "gif", "png", "jpg",
// "peg", "jp2", "jpc", "j2k", "iff", "tif" (so ".jpeg" and ".tiff" are images too).
bool IsImageFileName(std::string_view name);

// True when the name lower-cased has at least 4 characters and ends in "pdf".
bool IsPdfFileName(std::string_view name);

// The size in bytes of a regular file; 0 for anything that is none or cannot be read (a folder, a pipe, a file
// gone), so the open commands refuse it as empty. Never opens the file.
std::uintmax_t GetFileLength(const std::string& path1252);

// The title the open commands give a document: the file name without its extension, when a dot stands 4th or
// 5th from the end of a name longer than 4 characters (the 5th when both are dots); with fourthOnly only the
// 4th is tested, as the PDF commands do. "lettre.docx" and "lettre.txt" give "lettre"; "a.b" stays "a.b".
std::string TitleFromFileName(const std::string& fileName, bool fourthOnly = false);

// The file name of a path: what follows its last "/" (or "\").
std::string FileNameOfPath(const std::string& path);
// The folder of a path, without the final "/"; empty for a bare name.
std::string FolderOfPath(const std::string& path);

// The verdict of a converter's log: 1 when it says the output was saved (not at its very first character), -1
// when it reports an error ("errno", "error code", "cannot read", "index error", "indexerror"), 0 otherwise.
// Lines are joined without separator and compared without case; success is tested first.
int ConverterLogStatusOfText(std::string_view log);
