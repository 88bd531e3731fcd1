// The Tesseract recognition engine of the OCR program: its language, layout choice and character lists.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <future>
#include <memory>

struct Pix;
namespace tesseract {
class TessBaseAPI;
}

// Whether some text line of the one-bit image has parts far apart (a dialog's label and field, a menu item and its
// key, columns of a web page): only then is the page's layout analysed before recognition.
bool hasSideBySideParts(Pix* bits);

// Where a one-bit image may be parted into an upper and a lower part read side by side: the middle row of the blank
// run between two text lines that leaves the most even share of text on either side, or -1 when the image holds
// too few lines or no such run leaves at least a third or so on each side (a picture above a caption).
int readingCut(Pix* bits);

class OcrEngine {
public:
    OcrEngine();
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // Starts the engine on the language's data; false when the name is unknown, not installed or fails to load.
    bool initLanguage(const QString& name);
    // Starts loading the language's data on a thread of its own and returns at once; false when the name is
    // unknown or not installed. waitForLanguage() waits for the load (recognition does too): false when it failed.
    bool startLanguage(const QString& name);
    bool waitForLanguage();
    // Waits for the language load, the second reader's and a layout judgement still running; the destructor does
    // too.
    void finishBackgroundWork();
    // Starts loading a second engine on the language, on a thread of its own, when this capture, to be prepared at
    // this scale, is large and of many lines: the second engine reads the lower part of such an image while the
    // first reads the upper part. Does nothing for other captures, or when it is loaded or loading already.
    void expectImage(Pix* capture, float scaleFactor);
    // Prepared images of at least this many pixels and lines are read in two parts.
    static constexpr double kSecondReaderPixels = 1.5e6;
    static constexpr int kMinLinesToPart = 8;
    // Starts judging how the prepared image is laid out (one block, or columns) on a thread of its own, without the
    // language's data, so it is done while that data loads; the next performOCR of the same image reads it with
    // that judgement.
    void prepareLayout(Pix* image);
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
    // Whether the last recognition read the image in two parts, the lower one by the second engine.
    bool lastReadInParts() const { return m_lastReadInParts; }

private:
    // Analyses the layout of the image: true when some of its text blocks stand side by side as columns (read in
    // the analysed layout), false when they form one column or a table (read as a single block).
    bool hasColumns(Pix* image);

    bool m_lastReadAsOneBlock = true;
    bool m_lastReadInParts = false;
    mutable QMutex m_mutex;
    QString m_language = QStringLiteral("English");
    bool m_ready = false;
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    // The load started by startLanguage, until it is waited for.
    QMutex m_startMutex;
    std::future<bool> m_starting;
    // Layout analysis needs no language data: it has an engine of its own, which works while the data loads. Its
    // lock is held for a whole analysis; the prepared judgement has a lock of its own, held only to take or set
    // it, so a reading never waits for an analysis to end before it starts.
    QMutex m_layoutApiMutex;
    std::unique_ptr<tesseract::TessBaseAPI> m_layoutApi;
    QMutex m_layoutMutex;
    Pix* m_preparedLayoutImage = nullptr;
    std::shared_future<bool> m_preparedVerdict;
    // Judges on a thread of its own whether the image has columns; at once when no line has parts far apart.
    std::shared_future<bool> judgeLayout(Pix* image);

    // The second reader: its own engine and lock (held while it loads or reads), and its load, whose lock is held
    // only to take or set it, never while it is waited for.
    QMutex m_secondMutex;
    std::unique_ptr<tesseract::TessBaseAPI> m_secondApi;
    int m_secondLoaded = -1; // the number of the load it is ready with; -1 when it is not
    QMutex m_secondStartMutex;
    std::shared_future<int> m_secondStarting; // gives the number of its load, or -1 when it failed
    int m_secondLoads = 0;
    // Under the same lock: the language's data folder and Tesseract language string (empty when the language did
    // not start), and whether it is read whole, so never in parts.
    QByteArray m_dataPath;
    QByteArray m_languageBytes;
    bool m_secondLanguageReadWhole = false;
    // Waits for the second reader's load: true when one was started and is ready for the current language.
    bool waitForSecondReader();
};
