// The outside converters that turn other formats into what the editor reads: the e-book converter for e-books,
// web pages and PDFs, the PDF text extractor, and for a PDF that holds only pictures its pages' OCR. Each works on
// a copy of the document in a private temporary folder, with an argument list (never a shell), a time limit and
// its exit code checked; the folder goes when the result is dropped.
#pragma once

#include <memory>
#include <string>

class QTemporaryDir;

// How long each converter may run before it is ended (tests shorten them).
struct ConverterLimits {
    int ebookMs = 300000;    // the e-book converter, a whole book
    int pdfTextMs = 60000;   // the text of a PDF, or its lines with their places
    int pdfPagesMs = 180000; // a PDF's pages drawn as pictures
    int ocrMs = 600000;      // the OCR of those pictures
};
void SetConverterLimits(ConverterLimits limits);
ConverterLimits GetConverterLimits();

// The most pages of a picture-only PDF that are recognised.
inline constexpr int kMaxRecognisedPdfPages = 100;

// Names the program that stands in for an outside program of the suite ("ebc.exe", "pdftotext.exe",
// "pdftohtml.exe", "pdftoppm.exe", or the OCR program "Ocr-Tellaro"): "-" for none, "" back to the look-up (tests).
void OverrideConverterProgram(const std::string& windowsName, std::string program);
// The program found for it, empty when none is installed.
std::string FindConverterProgram(const std::string& windowsName);

enum class ConversionStatus {
    Done,             // the output is there
    ConverterMissing, // no converter is installed
    InputUnreadable,  // the document could not be copied into the work folder
    Failed,           // the converter could not start, reported an error, or wrote no output
    TimedOut,         // it ran past its limit and was ended
};

// A conversion's result: its output file in the work folder, which lives as long as the result.
struct Conversion {
    ConversionStatus status = ConversionStatus::Failed;
    std::string outputPath; // 1252
    std::string log;        // what the converter printed
    std::shared_ptr<QTemporaryDir> folder;
    bool ok() const { return status == ConversionStatus::Done; }
};

// Converts an e-book, a web page or a PDF with the e-book converter: to UTF-8 text (".txt") with utf8Text, to a
// Word file (".docx") otherwise. Succeeds when the converter ended well, its log reports no error and the output
// holds at least 2 bytes.
Conversion RunBatchConversion(const std::string& documentPath, bool utf8Text);

// The lines of a PDF's text with their places, sizes and fonts (an XML listing, UTF-8), from which its paragraphs
// are rebuilt; pictures are left out.
Conversion ConvertPdfToLayout(const std::string& path);

// The text of a PDF (UTF-8), without layout.
struct PdfText {
    ConversionStatus status = ConversionStatus::Failed;
    std::string text;
    // True when the text holds at least 2 characters that are not blanks or page breaks: a PDF made of page
    // pictures gives only page breaks.
    bool HasText() const;
};
PdfText ConvertPdfToText(const std::string& path);

// The text of a PDF made of page pictures: its first kMaxRecognisedPdfPages pages drawn at 300 dots per inch and
// read by the suite's OCR program in French (UTF-8).
PdfText RecognisePdfPages(const std::string& path);

// A French sentence saying why a conversion did not give a text, for the user ("" for a success).
std::string ConversionFailureText(ConversionStatus status, const std::string& windowsName);
