// The one road by which a file from disk reaches the editor, and what it shares with the frame's open commands.
#pragma once

#include <string>

class CMorello2View;

// The file-name part of the document being opened (g_documentPath, declared with the frame's state, is its path).
extern std::string g_documentFileName;

// True when the file can be opened for reading now. Used as the "in use" test of RTF and DOCX files: a file that
// cannot be read (another program holds it, its rights forbid it) is refused, while a read-only file opens.
// Never blocks on a pipe.
bool CanOpenForReading(const std::string& path1252);

// Loads a plain text into the view in place of its content, as the opener does for every plain-text file: the
// bytes decoded (UTF-8 when utf8Declared, else as DecodeOpenedText says), the ribbon's font name and size on the
// whole text, no bold, the caret at 0.
void LoadPlainTextIntoView(CMorello2View& view, const std::string& bytes, bool utf8Declared);

// The text of a PDF made of page pictures read by OCR into the view; false (after saying why) when no text came.
bool LoadScannedPdfIntoView(CMorello2View& view, const std::string& path1252);

// True when the PDF names fonts ("basefont" or "fontname" in its bytes, or a font the PDF font lister finds):
// it holds text. A file that cannot be read counts as one with fonts, so the opener says what is wrong with it.
bool PdfHasFontResources(const std::string& path1252);

// Gives every open text longer than one character its links and voice-note tags again: damaged tags repaired
// (both blank forms), link markup made links, tags shown as their symbol. Run after the work backup was read.
void ReformatAllViews();
