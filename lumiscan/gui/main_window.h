// The hidden main window of Lumiscan's window mode: tray menu, hot keys, captures and their delivery.
#pragma once

#include "lumiscan/core/image_prep.h"
#include "lumiscan/gui/about_dialogs.h"
#include "lumiscan/gui/capture_box.h"
#include "lumiscan/gui/popup_dialog.h"
#include "lumiscan/gui/preview.h"
#include "lumiscan/gui/settings_dialog.h"
#include "lumiscan/gui/translate.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QImage>
#include <QMutex>
#include <QThreadPool>
#include <QWidget>

#include <atomic>

class OcrEngine;
class QAction;
class QActionGroup;
class QMenu;
class QSystemTrayIcon;

// The three captures around the pointer.
enum class PointerCapture { TextLine, ForwardTextLine, Bubble };

// The sizes a pointer capture reads from the settings.
struct PointerCaptureSizes {
    int width = 0;       // across the line (text line and forward), or the bubble's width
    int length = 0;      // along the line, or the bubble's height
    int startOffset = 0; // forward capture: how far the region starts before the pointer
};

// The region grabbed around the pointer (QRect edges, both inclusive), clamped to the edges of the screen that
// holds the pointer.
QRect pointerCaptureRect(PointerCapture kind, const QPoint& cursor, bool vertical, const PointerCaptureSizes& sizes,
                         const QRect& screen);

// The forward capture's first-word rule: the text up to the first space, then, when longer than one character,
// trimmed and without one final ". , ! ? ; :".
QString firstWordOf(const QString& text);

// Whether a box capture of this size is read as vertical text for the language and orientation setting.
bool isVerticalCaptureFor(const QString& language, const QString& orientation, const QSize& captureSize);

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(bool portable);
    ~MainWindow() override;

    // True when no OCR language is installed: the program must end with status 1.
    bool startFailed() const { return m_startFailed; }

    // What a box recognition needs, taken on the GUI thread before the work goes to the pool.
    struct CaptureJob {
        QImage image;
        QRect rect;
        bool previewMode = false;
        bool boxVisible = false;
        QString language;
        bool vertical = false;
        double scaleFactor = 3.5;
        bool deskew = false;
        bool trim = false;
        bool saveCapture = false;
        bool saveEnhanced = false;
        QString capturePath;
        QString enhancedPath;
    };
    struct CaptureResult {
        QString text;
        bool superseded = false; // a preview whose box moved again meanwhile
    };

    void startCaptureBox();
    void performCaptureBoxCapture();
    void performPreviewCapture();
    void performTextLineCapture(const QPoint& cursor);
    void performForwardTextLineCapture(const QPoint& cursor);
    void performBubbleCapture(const QPoint& cursor);
    void changeLanguage(const QString& language);
    void placePreview();

    QString finishCapture(const QString& text, bool forPreview);
    void handleCaptureResult(const QString& text);
    void outputCapture(const QString& text, const QString& translation, const QDateTime& time);

    // Waits until the language changes started so far have reached the engine (tests and shutdown).
    void waitForEngine();
    QString getDebugImagePath(const QString& name) const;

    CaptureBox& captureBoxWidget() { return captureBox; }
    CaptureBox& foundBoxWidget() { return foundBox; }
    Preview& previewWidget() { return preview; }
    Preview& messagePreviewWidget() { return messagePreview; }
    PopupDialog& popupDialog() { return popup; }
    SettingsDialog& settingsDialogWidget() { return settingsDialog; }
    AboutDialog& aboutDialogWidget() { return aboutDialog; }
    WelcomeDialog& welcomeDialogWidget() { return welcomeDialog; }
    QMenu* trayMenuWidget() const { return trayMenu; }
    Translate& translateClient() { return translate; }
    bool isRecognising() const { return captureWatcher.isRunning(); }

private slots:
    void hotkeyPressed(int id);

private:
    CaptureJob makeJob(bool previewMode);
    CaptureResult recognizeCaptureBox(const CaptureJob& job);
    QString recognizePix(Pix* prepared, const QString& language, bool vertical, bool singleLine);
    void captureFinished();
    void previewFinished();
    bool isVerticalCapture() const;
    void applyOcrOptions();
    void syncTextOrientationMenu();
    void createTrayIcon();
    void registerHotkeys();
    void onSettingsAccepted();
    void onLanguageActionTriggered();
    void onTranslationComplete(const QString& phrase, const QString& translation, bool error, const QDateTime& time);
    void performPointerCapture(PointerCapture kind, const QPoint& cursor);
    void applyPreviewLook(Preview& target);

    int minCaptureWidth = 3;
    int minCaptureHeight = 3;
    CaptureBox captureBox;
    CaptureBox foundBox;
    Preview preview;
    Preview messagePreview;
    OcrEngine* engine = nullptr;
    ImagePrep imagePrep;
    QSystemTrayIcon* trayIcon = nullptr;
    QDateTime captureTime;
    QMenu* trayMenu = nullptr;
    QAction* clipboardAction = nullptr;
    QAction* popupAction = nullptr;
    QActionGroup* languageGroup = nullptr;
    QActionGroup* orientationGroup = nullptr;
    QFutureWatcher<CaptureResult> previewWatcher;
    std::atomic<bool> previewPending{false};
    QFutureWatcher<CaptureResult> captureWatcher;
    PopupDialog popup;
    SettingsDialog settingsDialog;
    AboutDialog aboutDialog;
    WelcomeDialog welcomeDialog;
    Translate translate;

    bool m_startFailed = false;
    QDateTime m_jobTime;        // the capture time of the recognition captureWatcher watches
    QThreadPool m_languagePool; // language changes, one at a time and in order
    std::atomic<int> m_languageGeneration{0};
    QMutex m_ocrMutex; // engine options set and used as one step
};
