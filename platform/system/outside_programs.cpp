// The table of outside programs and its look-up on the search path.
#include "platform/system/outside_programs.h"

#include "platform/system/cp1252.h"

#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace platform {

namespace {

struct OutsideProgramEntry {
    const char* windowsImageName;
    std::initializer_list<const char*> candidates;
    std::initializer_list<const char*> arguments;
};

const OutsideProgramEntry kOutsidePrograms[] = {
    // Microsoft Word: LibreOffice Writer, opened on a new text document.
    {"WINWORD.EXE", {"soffice", "libreoffice"}, {"--writer"}},
    // The e-book converter of the Windows suite: calibre's converter for e-books, web pages and PDFs.
    {"ebc.exe", {"ebook-convert"}, {}},
    // The PDF text extractor: poppler's, and its page renderer for the PDFs that hold only pictures.
    {"pdftotext.exe", {"pdftotext"}, {}},
    // The PDF reader that lists each line with its place and font, from which the editor rebuilds paragraphs.
    {"pdftohtml.exe", {"pdftohtml"}, {}},
    {"pdftoppm.exe", {"pdftoppm"}, {}},
    {"pdffonts.exe", {"pdffonts"}, {}},
    // The portable PDF viewer: the desktop's document viewers, opened on the document given after the arguments.
    {"PDFXCview.exe", {"evince", "okular", "atril", "xreader", "qpdfview", "mupdf", "zathura", "xpdf"}, {}},
    // The launchers of the quick-access pane. WordPad: a small word processor, else LibreOffice Writer.
    {"wordpad.exe", {"abiword", "lowriter"}, {}},
    // Notepad: the desktop's plain-text editor.
    {"notepad.exe",
     {"gnome-text-editor", "gedit", "mousepad", "kwrite", "kate", "pluma", "xed", "featherpad", "leafpad"},
     {}},
    // The note-taking program has no stand-in here.
    {"onenote.exe", {}, {}},
    // LibreOffice or OpenOffice: the office suite's start window.
    {"soffice.exe", {"soffice", "libreoffice", "openoffice4"}, {}},
    // The system's sound panel: the desktop's sound mixer, where the microphone's level is set.
    {"control.exe", {"pavucontrol", "pavucontrol-qt"}, {}},
};

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<OutsideProgram> FindOutsideProgram(std::string_view windowsImageName) {
    for (const OutsideProgramEntry& entry : kOutsidePrograms) {
        if (!SameNoCase(entry.windowsImageName, windowsImageName)) continue;
        for (const char* candidate : entry.candidates) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
            if (found.isEmpty()) continue;
            OutsideProgram program;
            program.program = ToCp1252(found);
            for (const char* argument : entry.arguments)
                program.arguments.emplace_back(argument);
            return program;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace platform
