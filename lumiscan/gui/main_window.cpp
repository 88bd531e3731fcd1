// Main window: start-up, tray menu, hot-key dispatch, box, line and bubble captures, and result delivery.
#include "lumiscan/gui/main_window.h"

#include "lumiscan/core/language_tables.h"
#include "lumiscan/core/ocr_engine.h"
#include "lumiscan/core/output_format.h"
#include "lumiscan/core/screen_grab.h"
#include "lumiscan/core/text_post_processor.h"
#include "lumiscan/gui/hotkey.h"
#include "lumiscan/gui/speech.h"
#include "lumiscan/settings/settings.h"
#include "platform/system/checked_file.h"
#include "platform/ui/dialog_service.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QtConcurrent/QtConcurrentRun>

#include <leptonica/allheaders.h>

#include <sys/stat.h>

#include <cstdio>

namespace {

// Takes a capture from a hot key to delivered text. The screen is grabbed on the GUI thread, the
// picture is prepared and read by one shared OCR engine, and the text is post-processed and sent
// to speech, translation, clipboard, popup and log. Box captures and previews are read in worker
// threads and return through future watchers, while pointer captures run to the end in the calling
// thread. Language changes queue on a one-thread pool; a recognition first waits for that queue,
// then holds m_ocrMutex while it reads.
const QString kDoNotTranslate = QStringLiteral("<Do Not Translate>");
const QString kError = QStringLiteral("<Error>");

// Hot-key identifiers of the main window.
enum HotkeyId {
    // The order of these ids is tied to the array in registerHotkeys, which computes each id from
    // its position there. A new id needs its text at the same place in that array.
    kCaptureBox = 1000,
    kReCaptureLast,
    kTextLineCapture,
    kForwardTextLineCapture,
    kBubbleCapture,
    kLang1,
    kLang2,
    kLang3,
    kTextOrientation,
    kWhitelist,
    kBlacklist,
};

// A Leptonica image destroyed at the end of its scope.
struct PixHolder {
    Pix* pix = nullptr;
    explicit PixHolder(Pix* p) : pix(p) {}
    ~PixHolder() {
        if (pix) pixDestroy(&pix);
    }
    // Two holders of the same image would each release it, so a holder cannot be copied.
    PixHolder(const PixHolder&) = delete;
    PixHolder& operator=(const PixHolder&) = delete;
};

// The debug picture, written in the format its name says; a pipe or a folder in its place is refused, never
// waited on.
void writePix(Pix* pix, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    std::FILE* file = platform::OpenCheckedStdio(name.toStdString(), platform::CheckedMode::Truncate);
    if (!file) {
        platform::NoteFileEvent("debug picture not written: " + path.toStdString());
        return;
    }
    // The format follows the extension, so debug_enhanced.png is written as PNG. An extension
    // Leptonica does not know gives IFF_UNKNOWN, and PNG is used then too.
    const l_int32 format = getImpliedFileFormat(name.constData());
    pixWriteStream(file, pix, format == IFF_UNKNOWN ? IFF_PNG : format);
    std::fclose(file);
}

} // namespace

// Works out the desktop rectangle to grab around the pointer. The length runs along the reading
// direction and the width across it, so a vertical capture swaps the axes. The result is cut to
// the given screen, which can leave the pointer off centre near an edge.
QRect pointerCaptureRect(PointerCapture kind, const QPoint& cursor, bool vertical, const PointerCaptureSizes& sizes,
                         const QRect& screen) {
    const int cx = cursor.x();
    const int cy = cursor.y();
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    switch (kind) {
    case PointerCapture::TextLine: {
        const int w = sizes.width / 2;
        // Half the length goes to each side. With width 40, length 600 and the cursor at (500,
        // 300), a horizontal capture spans x 200 to 800 and y 280 to 320; a vertical one spans x
        // 480 to 520 and y 0 to 600.
        const int n = sizes.length / 2;
        if (vertical) {
            left = cx - w, top = cy - n, right = cx + w, bottom = cy + n;
        } else {
            left = cx - n, top = cy - w, right = cx + n, bottom = cy + w;
        }
        break;
    }
    case PointerCapture::ForwardTextLine: {
        const int w = sizes.width / 2;
        // The whole length lies ahead of the pointer and only the start offset behind it. With
        // length 300, offset 10 and the cursor at x 500, a horizontal capture spans x 490 to 800.
        const int n = sizes.length;
        const int o = sizes.startOffset;
        if (vertical) {
            left = cx - w, top = cy - o, right = cx + w, bottom = cy + n;
        } else {
            left = cx - o, top = cy - w, right = cx + n, bottom = cy + w;
        }
        break;
    }
    case PointerCapture::Bubble: {
        const int w = sizes.width / 2;
        const int h = sizes.length / 2;
        left = cx - w, top = cy - h, right = cx + w, bottom = cy + h;
        break;
    }
    }
    // Held inside the pointer's screen, whatever its place on the desktop.
    left = qMax(left, screen.left());
    // On a screen that starts at y 0, a cursor at y 10 with a half width of 20 gives top -10,
    // which becomes 0, while bottom stays 30.
    top = qMax(top, screen.top());
    right = qMin(right, screen.right());
    bottom = qMin(bottom, screen.bottom());
    // A QRect built from two corner points includes both, so x 200 to 800 is 601 pixels wide.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Cuts the text at its first space and drops one closing mark: "Hello, world" gives "Hello". Text
// without a space is treated as one word.
QString firstWordOf(const QString& text) {
    QString word = text;
    const int space = word.indexOf(QLatin1Char(' '));
    if (space >= 0) word = word.left(space);
    // A single character is kept as it is, so a lone "." is not reduced to nothing.
    if (word.size() > 1) {
        word = word.trimmed();
        // The pattern is tied to the end and matches one character, so "what?!" becomes "what?"
        // and marks inside the word stay. Trimming comes first, because a trailing line break
        // would otherwise remain after the mark.
        static const QRegularExpression finalPunctuation(QStringLiteral("[\\.,!\\?;:]$"));
        word.remove(finalPunctuation);
    }
    return word;
}

// Decides whether a box is read vertically. Languages other than Japanese and Chinese are always
// horizontal, whatever orientation is set. An explicit "Vertical" wins over the shape of the box,
// and only "Auto" looks at the shape.
bool isVerticalCaptureFor(const QString& language, const QString& orientation, const QSize& captureSize) {
    if (!isJapaneseOrChinese(language)) return false;
    if (orientation == QLatin1String("Vertical")) return true;
    // The height test also protects the division below from zero.
    if (orientation != QLatin1String("Auto") || captureSize.height() <= 0) return false;
    // In Auto, a box less than twice as wide as it is high counts as vertical: 300 by 200 gives
    // 1.5 and is vertical, 400 by 200 gives 2.0 and is horizontal.
    return static_cast<double>(captureSize.width()) / captureSize.height() < 2.0;
}

MainWindow::MainWindow(bool portable) {
    // A single thread turns the pool into a queue, so two language loads cannot overlap on the
    // engine.
    m_languagePool.setMaxThreadCount(1);
    // The settings location has to be fixed before the tray menu and the later steps read any
    // setting.
    Settings::configureLocation(portable);
    createTrayIcon();
    // The engine must exist before changeLanguage, which hands this pointer to a background task.
    // The tray menu must exist as well, since changeLanguage ticks the language there.
    engine = new OcrEngine;

    const QString stored = Settings::ocrLanguage();
    if (isLanguageInstalled(stored)) {
        changeLanguage(stored);
    } else {
        const QString first = getDefaultLanguage();
        if (first == QLatin1String("None")) {
            platform::ui::MessageBox(QStringLiteral("No OCR languages found!"), QStringLiteral("Error"),
                                     platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Warning);
            // The return skips the signal connections and hot keys below, so a window in this
            // state takes no captures. The flag records that.
            m_startFailed = true;
            return;
        }
        changeLanguage(first);
        Settings::setOcrLanguage(first);
    }

    captureBox.backgroundColor = Settings::captureBoxBackgroundColor();
    captureBox.borderColor = Settings::captureBoxBorderColor();
    captureBox.backgroundEnabled = true;
    connect(&captureBox, &CaptureBox::captured, this, &MainWindow::performCaptureBoxCapture);
    connect(&captureBox, &CaptureBox::stoppedMoving, this, &MainWindow::performPreviewCapture);
    connect(&captureBox, &CaptureBox::cancel, this, [this] { preview.hideAndClear(); });
    connect(&captureBox, &CaptureBox::moved, this, &MainWindow::placePreview);

    foundBox.borderColor = Settings::captureBoxBorderColor();
    foundBox.backgroundEnabled = false;

    applyPreviewLook(preview);
    applyPreviewLook(messagePreview);

    connect(&previewWatcher, &QFutureWatcherBase::finished, this, &MainWindow::previewFinished);
    captureWatcher.setPendingResultsLimit(1);
    connect(&captureWatcher, &QFutureWatcherBase::finished, this, &MainWindow::captureFinished);

    popup.resize(Settings::outputPopupWindowSize());
    popup.setTopmost(Settings::outputPopupTopmost());

    settingsDialog.fillComboBoxes();
    connect(&settingsDialog, &QDialog::accepted, this, &MainWindow::onSettingsAccepted);
    connect(&translate, &Translate::translationComplete, this, &MainWindow::onTranslationComplete);
    connect(KeyboardHook::instance(), &KeyboardHook::keyPressed, this, &MainWindow::hotkeyPressed);
    registerHotkeys();

    // Gives captureTime a valid value before the first capture, as onTranslationComplete falls
    // back on it.
    captureTime = QDateTime::currentDateTime();
    if (Settings::miscShowWelcome()) {
        // The flag is cleared before the dialog is shown, so the welcome appears once for a given
        // settings store.
        Settings::setMiscShowWelcome(false);
        welcomeDialog.show();
    }
    Settings::setMiscVersion(QCoreApplication::applicationVersion());
}

// Shuts down in dependency order: input stops first so no new capture can begin, then the
// background work is waited for, and the objects that work uses are deleted last.
MainWindow::~MainWindow() {
    captureBox.end();
    MouseHook::instance()->stop();
    KeyboardHook::instance()->stop();
    disconnect(KeyboardHook::instance(), nullptr, this, nullptr);
    // Recognitions and language changes still running use the engine: they end before it goes.
    previewWatcher.waitForFinished();
    captureWatcher.waitForFinished();
    // A watcher waits only for the future it holds now. A capture replaced by a newer one is no
    // longer watched, but it still runs on the global pool and uses the engine, so the whole pool
    // is waited for.
    QThreadPool::globalInstance()->waitForDone();
    m_languagePool.waitForDone();
    // The two actions, the two groups and the tray icon were created without a parent, so nothing
    // else would delete them.
    delete clipboardAction;
    delete popupAction;
    delete languageGroup;
    delete orientationGroup;
    delete trayMenu;
    delete trayIcon;
    delete engine;
}

void MainWindow::applyPreviewLook(Preview& target) {
    target.setBackgroundColor(Settings::previewBackgroundColor());
    target.setBorderColor(Settings::previewBorderColor());
    target.setTextColor(Settings::previewTextColor());
    target.setTextFont(Settings::previewTextFont());
}

// Builds the tray menu from the stored settings. The actions and groups kept as members are those
// that later code must tick again when a setting changes outside the menu.
void MainWindow::createTrayIcon() {
    trayMenu = new QMenu(this);
    QAction* settings = trayMenu->addAction(QIcon(QStringLiteral(":/img/img/Settings.png")), tr("&Settings..."));
    connect(settings, &QAction::triggered, this, [this] { settingsDialog.show(); });
    trayMenu->addSeparator();

    clipboardAction = new QAction(QIcon(QStringLiteral(":/img/img/Clipboard.png")), tr("Save to &Clipboard"));
    clipboardAction->setCheckable(true);
    clipboardAction->setChecked(Settings::outputClipboard());
    // The triggered signal comes from the user's choice and not from setChecked.
    // onSettingsAccepted can therefore update the tick without writing the setting back.
    connect(clipboardAction, &QAction::triggered, this, [](bool checked) { Settings::setOutputClipboard(checked); });
    trayMenu->addAction(clipboardAction);
    popupAction = new QAction(QIcon(QStringLiteral(":/img/img/Window.png")), tr("Show &Popup Window"));
    popupAction->setCheckable(true);
    popupAction->setChecked(Settings::outputPopup());
    connect(popupAction, &QAction::triggered, this, [](bool checked) { Settings::setOutputPopup(checked); });
    trayMenu->addAction(popupAction);
    trayMenu->addSeparator();

    QMenu* languages = trayMenu->addMenu(tr("&OCR Language"));
    languageGroup = new QActionGroup(nullptr);
    languageGroup->setExclusive(true);
    const QString current = Settings::ocrLanguage();
    for (const QString& name : getInstalledLanguages()) {
        QAction* action = languages->addAction(name);
        action->setCheckable(true);
        action->setData(name);
        // If the stored language is not installed, no entry is ticked here; changeLanguage ticks
        // the replacement during start-up.
        action->setChecked(name == current);
        languageGroup->addAction(action);
        connect(action, &QAction::triggered, this, &MainWindow::onLanguageActionTriggered);
    }

    QMenu* orientation = trayMenu->addMenu(tr("Text &Orientation"));
    orientationGroup = new QActionGroup(nullptr);
    orientationGroup->setExclusive(true);
    static const char* const orientations[][2] = {{"Auto", ":/img/img/Text_Orientation_Auto.png"},
                                                  {"Horizontal", ":/img/img/Text_Orientation_Horiz.png"},
                                                  {"Vertical", ":/img/img/Text_Orientation_Vert.png"}};
    const QString currentOrientation = Settings::ocrTextOrientation();
    for (const auto& row : orientations) {
        // The same word is the menu text, the stored setting and the value compared in
        // syncTextOrientationMenu. It is therefore not passed through tr(), since a translated
        // label would no longer match the setting.
        const QString word = QString::fromLatin1(row[0]);
        QAction* action = orientation->addAction(QIcon(QString::fromLatin1(row[1])), word);
        action->setCheckable(true);
        action->setChecked(word == currentOrientation);
        orientationGroup->addAction(action);
        // The word is captured by value because the lambda runs long after this loop has ended.
        connect(action, &QAction::triggered, this, [word] { Settings::setOcrTextOrientation(word); });
    }
    trayMenu->addSeparator();

    QMenu* help = trayMenu->addMenu(QIcon(QStringLiteral(":/img/img/Help.png")), tr("&Help"));
    connect(help->addAction(tr("&Documentation...")), &QAction::triggered, this,
            [] { openLumiscanUrl(lumiscanHomePage()); });
    connect(help->addAction(tr("&About...")), &QAction::triggered, this, [this] { aboutDialog.show(); });
    QAction* exitAction = trayMenu->addAction(QIcon(QStringLiteral(":/img/img/Close.png")), tr("E&xit"));
    connect(exitAction, &QAction::triggered, qApp, &QCoreApplication::quit);

    trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/img/img/Logo.png")));
    trayIcon->setToolTip(QStringLiteral("Lumiscan"));
    trayIcon->setContextMenu(trayMenu);
    trayIcon->setVisible(true);
}

// Gives the keyboard hook the stored hot keys, at start-up and again after the settings dialog is
// accepted.
void MainWindow::registerHotkeys() {
    const QString texts[] = {Settings::hotkeyCaptureBox(),      Settings::hotkeyReCaptureLast(),
                             Settings::hotkeyTextLineCapture(), Settings::hotkeyForwardTextLineCapture(),
                             Settings::hotkeyBubbleCapture(),   Settings::hotkeyLang1(),
                             Settings::hotkeyLang2(),           Settings::hotkeyLang3(),
                             Settings::hotkeyTextOrientation(), Settings::hotkeyWhitelist(),
                             Settings::hotkeyBlacklist()};
    // The count must equal the number of texts above. Index 5 pairs hotkeyLang1 with id 1005,
    // which is kLang1.
    for (int i = 0; i < 11; ++i)
        KeyboardHook::instance()->setHotkey(kCaptureBox + i, Hotkey(texts[i]));
}

// Turns a hot-key id into its action. Captures run from here on the GUI thread, while the
// language, orientation and list keys change a setting and confirm it with a short message.
void MainWindow::hotkeyPressed(int id) {
    // The pointer is read before anything else, so a pointer capture aims at the place where the
    // key was pressed.
    const QPoint cursor = CaptureBox::cursorPosition();
    switch (id) {
    case kCaptureBox:
        // The same key opens the box and, pressed again while the box is visible, captures its
        // content.
        if (captureBox.isVisible()) {
            performCaptureBoxCapture();
        } else {
            startCaptureBox();
        }
        break;
    case kReCaptureLast:
        // The box keeps its rectangle after it ends, so the same area can be captured again
        // without showing the box.
        performCaptureBoxCapture();
        break;
    case kTextLineCapture:
        performTextLineCapture(cursor);
        break;
    case kForwardTextLineCapture:
        performForwardTextLineCapture(cursor);
        break;
    case kBubbleCapture:
        performBubbleCapture(cursor);
        break;
    case kLang1:
    case kLang2:
    case kLang3: {
        const QString language = id == kLang1   ? Settings::ocrQuickAccessLang1()
                                 : id == kLang2 ? Settings::ocrQuickAccessLang2()
                                                : Settings::ocrQuickAccessLang3();
        if (isLanguageInstalled(language)) {
            changeLanguage(language);
            messagePreview.showMessage(language);
        } else {
            messagePreview.showMessage(language + QStringLiteral(" is not installed!"));
        }
        break;
    }
    case kTextOrientation: {
        const QString current = Settings::ocrTextOrientation();
        // Each press moves one step round: Auto, Horizontal, Vertical, then Auto again. A stored
        // value outside these three also leads to Auto.
        const QString next = current == QLatin1String("Auto")         ? QStringLiteral("Horizontal")
                             : current == QLatin1String("Horizontal") ? QStringLiteral("Vertical")
                                                                      : QStringLiteral("Auto");
        Settings::setOcrTextOrientation(next);
        syncTextOrientationMenu();
        messagePreview.showMessage(Settings::ocrTextOrientation());
        break;
    }
    case kWhitelist: {
        const bool on = !Settings::ocrEnableWhitelist();
        Settings::setOcrEnableWhitelist(on);
        messagePreview.showMessage(on ? QStringLiteral("Whitelist Enabled") : QStringLiteral("Whitelist Disabled"));
        break;
    }
    case kBlacklist: {
        const bool on = !Settings::ocrEnableBlacklist();
        Settings::setOcrEnableBlacklist(on);
        messagePreview.showMessage(on ? QStringLiteral("Blacklist Enabled") : QStringLiteral("Blacklist Disabled"));
        break;
    }
    default:
        break;
    }
}

void MainWindow::startCaptureBox() {
    if (Settings::previewEnabled()) {
        // The preview starts in the corner and is moved next to the box by placePreview once the
        // box reports a move.
        preview.move(0, 0);
        preview.show();
        preview.raise();
    }
    captureBox.begin();
}

bool MainWindow::isVerticalCapture() const {
    return isVerticalCaptureFor(Settings::ocrLanguage(), Settings::ocrTextOrientation(),
                                captureBox.captureRect().size());
}

// Collects what a worker needs into one value: the picture, the rectangle and the options as they
// are now. It must run on the GUI thread because it reads and changes the capture box, and the
// worker then does not touch that widget.
MainWindow::CaptureJob MainWindow::makeJob(bool previewMode) {
    CaptureJob job;
    job.rect = captureBox.captureRect();
    job.previewMode = previewMode;
    // The grab is taken here, on the GUI thread, without the box's tint.
    if (previewMode) captureBox.turnOffBackground();
    job.image = grabScreenRect(job.rect);
    if (previewMode) captureBox.turnOnBackground();
    job.boxVisible = captureBox.isVisible();
    job.language = Settings::ocrLanguage();
    job.vertical = isVerticalCapture();
    job.scaleFactor = Settings::ocrScaleFactor();
    job.deskew = Settings::ocrDeskew();
    job.trim = Settings::ocrTrim();
    // Debug pictures are skipped while the box is visible, so the previews made during a drag do
    // not write files.
    job.saveCapture = !job.boxVisible && Settings::debugSaveCaptureImage();
    job.saveEnhanced = !job.boxVisible && Settings::debugSaveEnhancedImage();
    if (job.saveCapture) job.capturePath = getDebugImagePath(QStringLiteral("debug_capture.png"));
    if (job.saveEnhanced) job.enhancedPath = getDebugImagePath(QStringLiteral("debug_enhanced.png"));
    return job;
}

// Starts a recognition of the box for the preview, with at most one running. Requests that arrive
// meanwhile collapse into a single flag, so a long drag does not build up a queue.
void MainWindow::performPreviewCapture() {
    if (!Settings::previewEnabled()) return;
    const QRect rect = captureBox.captureRect();
    // The minimum is exclusive: a box exactly as wide or as high as the limit is still too small.
    if (rect.width() <= minCaptureWidth || rect.height() <= minCaptureHeight) return;
    if (previewWatcher.isRunning()) {
        // The worker also reads this flag and gives up early when it is set. previewFinished then
        // starts again with the rectangle the box has at that time.
        previewPending = true;
        return;
    }
    // The flag can still be set from a preview that was hidden before its result came in, so it is
    // cleared before the new run.
    previewPending = false;
    const CaptureJob job = makeJob(!preview.isHidden());
    previewWatcher.setFuture(QtConcurrent::run([this, job] { return recognizeCaptureBox(job); }));
}

void MainWindow::previewFinished() {
    if (!Settings::previewEnabled() || preview.isHidden()) return;
    const CaptureResult result = previewWatcher.result();
    // A superseded result carries no text, and showing it would blank the preview until the next
    // run ends.
    if (!result.superseded) {
        preview.setText(finishCapture(result.text, true));
        preview.repaint();
        preview.update();
    }
    if (previewPending) {
        previewPending = false;
        performPreviewCapture();
    }
}

// Ends the box and starts the final recognition of its area. It serves the box's own captured
// signal, the second press of the capture key and the repeat key.
void MainWindow::performCaptureBoxCapture() {
    // The time is set before makeJob, which builds the debug file names from it.
    captureTime = QDateTime::currentDateTime();
    preview.hideAndClear();
    // The box is ended before the grab so that it does not appear in the picture.
    captureBox.end();
    const QRect rect = captureBox.captureRect();
    if (rect.width() <= minCaptureWidth || rect.height() <= minCaptureHeight) return;
    const CaptureJob job = makeJob(false);
    m_jobTime = captureTime;
    // The watcher follows one future. If an earlier capture is still running, it is let go here
    // and its text is not delivered.
    captureWatcher.setFuture(QtConcurrent::run([this, job] { return recognizeCaptureBox(job); }));
}

void MainWindow::captureFinished() {
    const QFuture<CaptureResult> future = captureWatcher.future();
    // A future can finish without a result, for example when it was cancelled, and then there is
    // nothing to read.
    if (future.resultCount() == 0) return;
    const QString text = finishCapture(future.result().text, false);
    handleCaptureResult(text);
}

// Runs in a worker thread for both previews and final captures. It prepares the picture, then
// reads it, and a picture that cannot be obtained or prepared is reported as the text of kError
// rather than by an exception.
MainWindow::CaptureResult MainWindow::recognizeCaptureBox(const CaptureJob& job) {
    if (job.image.isNull()) return {kError, false};
    if (job.saveCapture) job.image.save(job.capturePath);
    ImagePrep prep; // each capture has its own options
    prep.setVertical(job.vertical);
    prep.setRemoveFurigana(isJapanese(job.language));
    prep.setScaleFactor(static_cast<float>(job.scaleFactor));
    // Declared outside the block because it must outlive the converted picture, which is released
    // at the closing brace before the slow recognition starts.
    Pix* prepared = nullptr;
    {
        PixHolder converted(ImagePrep::convertImageToPix(job.image));
        // A large capture is read in two parts by two engines: the second loads while this one is prepared.
        const bool whitelisted = Settings::ocrEnableWhitelist() && !Settings::ocrWhitelist().isEmpty();
        const bool blacklisted = Settings::ocrEnableBlacklist() && !Settings::ocrBlacklist().isEmpty();
        const bool byWords =
            !job.vertical && !whitelisted && !blacklisted && Settings::ocrTesseractConfigFile().trimmed().isEmpty();
        if (converted.pix && byWords) engine->expectImage(converted.pix, prep.scaleFactor());
        if (converted.pix) prepared = prep.prepareForOcr(converted.pix, job.deskew, job.trim);
    }
    PixHolder holder(prepared);
    if (!prepared) return {kError, false};
    // Checked before and after the recognition. The first check saves the slow step when the box
    // has moved on, and the second keeps an outdated text from the preview.
    if (job.previewMode && previewPending) return {QString(), true};
    if (job.saveEnhanced) writePix(prepared, job.enhancedPath);
    // The line count is known only after prepareForOcr has run. The comparison is with the exact
    // name "Japanese", so another language is not read as a single line here.
    const bool singleLine = job.language == QLatin1String("Japanese") && prep.lineCount() == 1;
    const QString text = recognizePix(prepared, job.language, job.vertical, singleLine);
    if (job.previewMode && previewPending) return {QString(), true};
    return {text, false};
}

// The one place where a prepared picture is read. Workers call it for box captures and the GUI
// thread for pointer captures, so it may block either while a language loads or another
// recognition runs.
QString MainWindow::recognizePix(Pix* prepared, const QString& language, bool vertical, bool singleLine) {
    Q_UNUSED(language);
    // A recognition asked for right after a language change waits for the engine to load that language,
    // rather than reading an engine that is not ready yet (an empty text).
    m_languagePool.waitForDone();
    // The lock covers setting the options and reading as one unit. Otherwise a preview and a
    // pointer capture could change each other's orientation or lists between the two steps.
    QMutexLocker lock(&m_ocrMutex);
    engine->vertical = vertical;
    applyOcrOptions();
    return engine->performOCR(prepared, singleLine);
}

// Copies the options from the settings to the engine before each recognition, so a list toggled by
// hot key applies to the next one without reloading the language. The caller must hold m_ocrMutex.
void MainWindow::applyOcrOptions() {
    engine->whitelist = Settings::ocrEnableWhitelist() ? Settings::ocrWhitelist() : QString();
    engine->blacklist = Settings::ocrEnableBlacklist() ? Settings::ocrBlacklist() : QString();
    engine->configFilePath = Settings::ocrTesseractConfigFile().trimmed();
}

// Updates the menu and the setting at once and leaves the slow load to the language pool. The
// caller gets no result: a failed load is only logged, and the setting keeps the new name.
void MainWindow::changeLanguage(const QString& language) {
    if (languageGroup) {
        if (QAction* checked = languageGroup->checkedAction()) checked->setChecked(false);
        for (QAction* action : languageGroup->actions()) {
            if (action->text() == language) {
                action->setChecked(true);
                break;
            }
        }
    }
    Settings::setOcrLanguage(language);
    // Changes reach the engine one at a time, in the order they were asked; one overtaken by a newer
    // change is skipped, so the engine always ends on the language the menu and the settings show.
    const int generation = ++m_languageGeneration;
    OcrEngine* target = engine;
    m_languagePool.start([this, target, language, generation] {
        // If two changes get numbers 4 and 5 before the first task starts, task 4 sees 5 and
        // returns, and only the second language is loaded. A load already under way is not
        // interrupted; the next one follows it.
        if (generation != m_languageGeneration.load()) return;
        if (!target->initLanguage(language)) qDebug().noquote() << "Unable to initialize OCR language: " + language;
    });
}

// Blocks until the queued language changes have ended, whether or not they succeeded.
void MainWindow::waitForEngine() {
    m_languagePool.waitForDone();
}

void MainWindow::onLanguageActionTriggered() {
    // The group is exclusive, so the checked action is the one just chosen.
    if (QAction* checked = languageGroup->checkedAction()) changeLanguage(checked->text());
}

// Brings the menu in line after the orientation was changed by the hot key or the settings dialog.
void MainWindow::syncTextOrientationMenu() {
    const QString orientation = Settings::ocrTextOrientation();
    for (QAction* action : orientationGroup->actions())
        action->setChecked(action->text() == orientation);
}

// Applies the accepted settings to the objects that hold their own copies, such as colours, hot
// keys and ticks. Options that are read from Settings at each capture need nothing here.
void MainWindow::onSettingsAccepted() {
    registerHotkeys();
    captureBox.backgroundColor = Settings::captureBoxBackgroundColor();
    captureBox.borderColor = Settings::captureBoxBorderColor();
    foundBox.borderColor = Settings::captureBoxBorderColor();
    // This runs even when the language is the same, so the engine is initialized again.
    changeLanguage(Settings::ocrLanguage());
    syncTextOrientationMenu();
    applyPreviewLook(preview);
    applyPreviewLook(messagePreview);
    clipboardAction->setChecked(Settings::outputClipboard());
    popupAction->setChecked(Settings::outputPopup());
}

void MainWindow::placePreview() {
    if (!Settings::previewEnabled()) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen an empty rectangle is passed on as the available area.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    preview.move(
        previewPosition(Settings::previewPosition(), captureBox.captureRect(), preview.boxHeight(), available));
}

QString MainWindow::getDebugImagePath(const QString& name) const {
    // The name uses the time of the capture, not of the call, so both debug pictures of one
    // capture carry the same time stamp.
    return buildDebugImagePath(name, captureTime, Settings::debugAppendTimestampToImage());
}

// Line and bubble captures.

void MainWindow::performTextLineCapture(const QPoint& cursor) {
    performPointerCapture(PointerCapture::TextLine, cursor);
}

void MainWindow::performForwardTextLineCapture(const QPoint& cursor) {
    performPointerCapture(PointerCapture::ForwardTextLine, cursor);
}

void MainWindow::performBubbleCapture(const QPoint& cursor) {
    performPointerCapture(PointerCapture::Bubble, cursor);
}

// Grabs an area around the pointer, lets ImagePrep find the text line or bubble in it, and reads
// only that part. It runs in the calling thread from grab to delivery, and ends without output
// when any of these steps finds nothing.
void MainWindow::performPointerCapture(PointerCapture kind, const QPoint& cursor) {
    PointerCaptureSizes sizes;
    int lookahead = 0;
    int lookbehind = 0;
    int radius = 0;
    if (kind == PointerCapture::TextLine) {
        // The fields are width, length and start offset. The offset matters only for a forward
        // line, so it is zero here.
        sizes = {Settings::textLineCaptureWidth(), Settings::textLineCaptureLength(), 0};
        lookahead = Settings::textLineCaptureLookahead();
        lookbehind = Settings::textLineCaptureLookbehind();
        radius = Settings::textLineCaptureSearchRadius();
    } else if (kind == PointerCapture::ForwardTextLine) {
        sizes = {Settings::forwardTextLineCaptureWidth(), Settings::forwardTextLineCaptureLength(),
                 Settings::forwardTextLineCaptureStartOffset()};
        lookahead = Settings::forwardTextLineCaptureLookahead();
        lookbehind = Settings::forwardTextLineCaptureLookbehind();
        radius = Settings::forwardTextLineCaptureSearchRadius();
    } else {
        // The bubble height goes into the length field, which pointerCaptureRect halves for the
        // vertical extent. The three search values stay zero, as extractBubble does not take them.
        sizes = {Settings::bubbleCaptureWidth(), Settings::bubbleCaptureHeight(), 0};
    }
    captureTime = QDateTime::currentDateTime();
    const QString orientation = Settings::ocrTextOrientation();
    const QString language = Settings::ocrLanguage();
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    // No screen contains the point when it lies in a gap between monitors, and the primary screen
    // is used then.
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // Auto means vertical here for Japanese and Chinese. The shape test used for the box cannot
    // help, because the shape of this rectangle is itself derived from the answer.
    const bool vertical = isJapaneseOrChinese(language) &&
                          (orientation == QLatin1String("Auto") || orientation == QLatin1String("Vertical"));
    const QRect grabRect = pointerCaptureRect(kind, cursor, vertical, sizes, screen->geometry());
    const QImage image = grabScreenRect(grabRect);
    if (image.isNull()) return;
    if (Settings::debugSaveCaptureImage()) image.save(getDebugImagePath(QStringLiteral("debug_capture.png")));

    ImagePrep prep;
    prep.setVertical(vertical);
    prep.setRemoveFurigana(isJapanese(language));
    prep.setScaleFactor(static_cast<float>(Settings::ocrScaleFactor()));
    Pix* extract = nullptr;
    {
        PixHolder converted(ImagePrep::convertImageToPix(image));
        if (!converted.pix) return;
        // ImagePrep works in picture coordinates, so the corner of the grab is subtracted: a
        // cursor at x 500 in a grab that starts at 200 is at 300. The grab may have been cut at a
        // screen edge, so the pointer is not assumed to be in the middle.
        const int x = cursor.x() - grabRect.left();
        const int y = cursor.y() - grabRect.top();
        extract = kind == PointerCapture::Bubble
                      ? prep.extractBubble(converted.pix, x, y)
                      : prep.extractTextLine(converted.pix, x, y, lookahead, lookbehind, radius);
    }
    PixHolder holder(extract);
    if (!extract) {
        if (kind == PointerCapture::TextLine) qDebug("performTextLineCapture failed");
        return;
    }
    // A piece of three pixels or less in either direction is dropped before recognition.
    if (pixGetWidth(extract) <= 3 || pixGetHeight(extract) <= 3) return;
    if (Settings::debugSaveEnhancedImage()) writePix(extract, getDebugImagePath(QStringLiteral("debug_enhanced.png")));
    // A line capture has already been reduced to one line. A bubble may hold several, so it is
    // read as a single line only for Japanese with a line count of one.
    const bool singleLine =
        kind != PointerCapture::Bubble || (language == QLatin1String("Japanese") && prep.lineCount() == 1);
    QString text = recognizePix(extract, language, vertical, singleLine);
    if (kind == PointerCapture::ForwardTextLine && Settings::forwardTextLineCaptureFirstWord())
        text = firstWordOf(text);

    const QRect r = prep.getBoundingRect();
    // Moves the found area back to desktop coordinates. With the grab at x 200, r.x() 50 and width
    // 100, left is 251 and right is 351, so found is 101 wide, one more than r.
    const int left = grabRect.left() + r.x() + 1;
    const int top = grabRect.top() + r.y() + 1;
    const QRect found(QPoint(left, top), QPoint(left + r.width(), top + r.height()));
    // Both the flash and the delivery depend on this size, so a text whose area is too small is
    // discarded even though it was read.
    if (found.width() > 3 && found.height() > 3) {
        foundBox.flash(found);
        handleCaptureResult(finishCapture(text, false));
    }
}

// Delivery.

QString MainWindow::finishCapture(const QString& text, bool forPreview) {
    const QString language = Settings::ocrLanguage();
    TextPostProcessor processor(language, Settings::outputKeepLineBreaks() && !forPreview);
    processor.setReplacementList(Settings::replacementList(language));
    QString result = processor.postProcess(text);
    if (Settings::debugPrependCoords()) {
        const QRect r = captureBox.captureRect();
        result = QStringLiteral("(%1 %2 %3 %4) ").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()) + result;
    }
    return result;
}

// Speaks the text and then either delivers it at once or asks for a translation first. On the
// second path nothing reaches the clipboard, popup or log until onTranslationComplete is called.
void MainWindow::handleCaptureResult(const QString& text) {
    const QString language = Settings::ocrLanguage();
    const QString source = getBaseLanguage(language);
    const QString target = Settings::translateTarget(language);
    Speech::instance().speakText(text);
    // A translation is requested only if some output would show it: the clipboard, the popup, or
    // an enabled log whose format contains the translation field.
    const bool needed = Settings::translateAddToClipboard() || Settings::translateAddToPopup() ||
                        (Settings::outputLogFileEnable() && Settings::outputLogFormat().contains("${translation}"));
    if (needed && source != QLatin1String("None") && target != kDoNotTranslate) {
        // When the request is not accepted no completion is waited for, so the text is delivered
        // here with the refusal in the translation's place.
        if (!translate.requestTranslation(text, source, target, Settings::translateServerTimeout(), captureTime))
            outputCapture(text, translate.refusal(), captureTime);
        return;
    }
    outputCapture(text, QString(), captureTime);
}

// Finishes a delivery that waited for its translation. The phrase and the time come back with the
// answer, so a late reply is logged with its own capture time even if a newer capture has begun.
void MainWindow::onTranslationComplete(const QString& phrase, const QString& translation, bool error,
                                       const QDateTime& time) {
    // On an error the captured text is still delivered, with a notice in place of the translation.
    outputCapture(phrase, error ? QStringLiteral("<Server Timeout>") : translation,
                  time.isValid() ? time : captureTime);
}

// Sends one text to each enabled output independently. The log comes last, so its early return on
// a refused file does not cost the clipboard or popup their text.
void MainWindow::outputCapture(const QString& text, const QString& translation, const QDateTime& time) {
    const QString target = Settings::translateTarget(Settings::ocrLanguage());
    const QString separator = getSeparatorText(Settings::translateSeparator());
    // An empty translation adds nothing, so the clipboard does not end in a bare separator.
    const bool withTranslation = target != kDoNotTranslate && !translation.isEmpty();
    if (Settings::outputClipboard()) {
        QString clip = text;
        if (Settings::translateAddToClipboard() && withTranslation) clip += separator + translation;
        QGuiApplication::clipboard()->setText(clip, QClipboard::Clipboard);
    }
    if (Settings::outputPopup()) {
        popup.setCaptureText(text, Settings::translateAddToPopup() && withTranslation ? translation : QString());
        popup.show();
        popup.raise();
    }
    if (Settings::outputLogFileEnable()) {
        // A folder, a pipe or a link loop in the log's place is refused at once and said, never waited on.
        const QString logPath = Settings::outputLogFile();
        platform::CheckedFile checked =
            platform::OpenChecked(QFile::encodeName(logPath).toStdString(), platform::CheckedMode::Append);
        struct stat info {};
        // The size is taken from the open descriptor, so it belongs to the very file being
        // written, and it must be read before the write. If fstat fails, the file counts as not
        // empty and gets no mark.
        const bool empty = checked.IsOpen() && ::fstat(checked.Descriptor(), &info) == 0 && info.st_size == 0;
        // The descriptor passes to the stdio stream, which the fclose below closes. A file that
        // was refused gives null here.
        std::FILE* file = checked.ReleaseToStdio();
        if (!file) {
            platform::NoteFileEvent("capture log not written, " + platform::RefusalText(checked) + ": " +
                                    logPath.toStdString());
            return;
        }
        // Line ends are first reduced to LF and then widened. "a\nb\r\n" thus becomes
        // "a\r\nb\r\n"; without the first step the existing CR LF would turn into CR CR LF.
        QString entry = formatCaptureOutput(Settings::outputLogFormat(), text, time, translation, QString());
        // The log keeps the line ends of a text-mode file on the other side (CR LF), and one byte-order mark at
        // its start rather than one before every entry.
        entry.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        QByteArray bytes;
        if (empty) bytes = QByteArrayLiteral("\xEF\xBB\xBF");
        bytes += entry.toUtf8();
        // The mark and the entry are joined in one buffer and handed over in a single write.
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
        std::fclose(file);
    }
}
