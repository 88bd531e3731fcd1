// The editor's outside tools: OCR of an image file, the full-screen image viewer, the PDF viewer's OCR (absent
// on Linux), import of a foreign document through LibreOffice's converter, and the look-up openers.
#pragma once

#include <QWidget>

#include <string>

// Set by the look-up commands before they start an opener (1252).
extern std::string g_offlineReaderPath;
extern std::string g_offlineReaderArguments;
extern std::string g_definitionUrl;
extern std::string g_synonymsUrl;
extern std::string g_encyclopediaUrl;

// The frame timer that polls the clipboard for the OCR program's text.
inline constexpr unsigned kTimerOcrClipboard = 346;

// The OCR program of the suite, relative to the program folder.
inline constexpr const char* kOcrProgram = "RLIB\\OCRTEL\\Ocr-Tellaro.exe";

// The program that converts foreign documents to RTF, looked up on the path; empty when there is none.
std::string FindDocumentConverter();
// Names the converter instead of looking it up ("-" for none); empty goes back to the look-up (tests).
void OverrideDocumentConverter(std::string program);

// The openers of the look-up commands: each opens its program or page without making the editor wait.
int OpenOfflineEncyclopediaThread();
int OpenDefinitionThread();
int OpenSynonymsThread();
int OpenEncyclopediaThread();

// A full-screen picture; a click or a key closes it.
class ImageViewerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImageViewerWindow(const QImage& image);
    const QImage& Image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_image;
};
