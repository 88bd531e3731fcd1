// The Tesseract recognition engine of the OCR program: its language, layout choice and character lists.
#pragma once

#include <QMutex>
#include <QString>

#include <memory>

struct Pix;
namespace tesseract {
class TessBaseAPI;
}

// Whether some text line of the one-bit image has parts far apart (a dialog's label and field, a menu item and its
// key, columns of a web page): only then is the page's layout analysed before recognition.
bool hasSideBySideParts(Pix* bits);

class OcrEngine {
public:
    OcrEngine();
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // Starts the engine on the language's data; false when the name is unknown, not installed or fails to load.
    bool initLanguage(const QString& name);
    // Recognises a prepared one-bit image; singleLine picks the one-line layout. The image stays the caller's.
    QString performOCR(Pix* image, bool singleLine);
    QString getLanguage() const;

    // The data file "<code>.traineddata" is in the tessdata folder.
    static bool isLanguageDataInstalled(const QString& code);
    // The language string given to Tesseract: the code, plus "+<code>_vert" for CJK scripts with that data.
    static QString tesseractLanguageString(const QString& code);

    // Read at every recognition; the caller sets them before it.
    bool vertical = false;
    QString whitelist;
    QString blacklist;
    QString configFilePath;

    // Whether the last multi-line recognition read the image as a single block (else with its analysed layout).
    bool lastReadAsOneBlock() const { return m_lastReadAsOneBlock; }

private:
    // Analyses the layout of the image set in the engine: when its text blocks form one column the engine is set
    // to read it as a single block again; when some stand side by side the analysed layout is kept for
    // recognition.
    void chooseLayout(Pix* image);

    bool m_lastReadAsOneBlock = true;
    mutable QMutex m_mutex;
    QString m_language = QStringLiteral("English");
    bool m_ready = false;
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};
