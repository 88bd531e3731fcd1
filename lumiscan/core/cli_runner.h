// The command-line runner: recognises image files or a screen rectangle and writes the text out.
#pragma once

#include "lumiscan/core/image_prep.h"
#include "lumiscan/core/ocr_engine.h"

#include <QDateTime>
#include <QFile>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <optional>

class CliDisplay;
class QCoreApplication;

class CliRunner {
public:
    // Lumiscan accepts "--portable"; Lumiscan_CLI does not know that option.
    explicit CliRunner(bool portableOption = true);
    ~CliRunner();
    CliRunner(const CliRunner&) = delete;
    CliRunner& operator=(const CliRunner&) = delete;

    // Parses the application's arguments and does all the work; true means exit status 0.
    bool run(const QCoreApplication& app);
    bool run(const QStringList& arguments);

    // Whether Lumiscan_CLI's command line grabs the screen or fills the clipboard, the only work that needs a
    // display; image files are recognised without the toolkit's display layer, which starts and ends faster.
    static bool needsDisplay(const QStringList& arguments);

    // Waits for the work the engine does on threads of its own (the language load, a layout judgement).
    void finishBackgroundWork() { m_engine->finishBackgroundWork(); }

    bool isPortable() const { return m_portable; }
    const ImagePrep& imagePrep() const { return m_imagePrep; }
    const OcrEngine& engine() const { return *m_engine; }
    QString outputFormat() const { return m_outputFormat; }
    bool keepLineBreaks() const { return m_keepLineBreaks; }
    bool deskewEnabled() const { return m_deskew; }

    // Reads a "-s" value: four integers x1 y1 x2 y2, both corners inside; reversed corners are put in order. A
    // rectangle wider or taller than an int can hold keeps its part on the desktop (an empty rectangle when it
    // has none).
    std::optional<QRect> parseScreenRect(const QString& value);
    // The display the runs of this process grab screen rectangles from and fill the clipboard of; none at first,
    // and without one nothing is grabbed and the clipboard is left alone.
    static void setDisplay(const CliDisplay* display);
    // The union of the screens' geometries; empty without a display.
    static QRect desktopGeometry();
    // The "--scale-factor" value as a number, 3.5 when it does not read as one (clamped later).
    static float parseScaleFactor(const QString& value);

private:
    void showLanguages();
    void processImages(const QStringList& paths);
    void processImage(const QString& path);
    QString ocrImageFile(const QString& path);
    // An image file read and prepared for recognition; no bits when it could not be read or prepared.
    struct Prepared {
        QString path;
        ImagePrep::LoadRefusal refusal = ImagePrep::LoadRefusal::None;
        std::shared_ptr<Pix> bits;
    };
    Prepared prepareImageFile(const QString& path);
    // Tells the engine how large the coming image is, before it is prepared.
    void expectImage(Pix* image);
    // Prepares the first image, and its layout, while the language's data loads.
    void prepareAhead(const QString& path);
    // The images a list file names; its paths when the run has already read them.
    void processImagesFile(const QString& path, const std::optional<QStringList>& alreadyRead = std::nullopt);
    void processScreenRect(const QRect& rect);
    QString ocrScreenRect(const QRect& rect);
    QString recognize(Pix* prepared);
    QString postProcessText(const QString& text);
    void outputText(const QString& text);
    void writeToOutputFile(const QString& text);
    QString getDebugImagePath(const QString& name) const;
    void writeError(const QString& line, const QString& quoted = QString());

    QString m_outputFilePath;
    QString m_outputFormat = QStringLiteral("${capture}${linebreak}");
    ImagePrep m_imagePrep;
    std::unique_ptr<OcrEngine> m_engine;
    bool m_debug = false;
    bool m_debugTimestamp = false;
    bool m_keepLineBreaks = false;
    bool m_clipboard = false;
    bool m_trim = false;
    bool m_deskew = false;
    QDateTime m_captureTime;
    QFile m_outputFile;
    QString m_currentFile;
    QString m_clipboardText;
    std::optional<Prepared> m_ahead;
    bool m_portable = false;
    bool m_portableOption;
    QTextStream m_out;
    QTextStream m_err;
};
