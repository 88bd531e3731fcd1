// Seams for everything that waits for the user: message boxes, file, colour and font dialogs, modal dialogs.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QMenu;

namespace platform::ui {

class Dialog;

/// The buttons of a message box.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
/// The icon of a message box: warning is the exclamation mark.
enum class MessageIcon { None, Warning, Question, Information, Error };
/// What the user answered.
enum class Answer { Ok, Cancel, Yes, No, Retry };

/// A message box as asked for.
struct MessageBoxRequest {
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};

/// A file dialog as asked for. The filter is in the Windows form "text|pattern|text|pattern|" (patterns
/// separated by ";"), as the programs' code writes it.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;
    QString defaultExtension; ///< without the dot; added to a chosen name that has no extension
    QString initialFolder;
    QString initialName;
    bool confirmOverwrite = true;
    bool multiple = false; ///< open dialogs: several files may be chosen
};

/// A colour dialog as asked for.
struct ColourDialogRequest {
    QColor initial;
    QString title;
    bool stayOnTop = false;
};

/// A font choice: the font and, when the dialog offers it, a colour.
struct FontChoice {
    QFont font;
    QColor colour;
};

/// A font dialog as asked for.
struct FontDialogRequest {
    FontChoice initial;
    QString title;
    bool withColour = false;
};

/// A modal template dialog run with RunModal: its template id and window caption.
struct ModalDialogRecord {
    int templateId = 0;
    QString caption;
};

/// A popup menu shown with TrackPopupMenu: the texts of its items (sub-menu items as "Sub/Item") and their ids.
struct PopupMenuRecord {
    QStringList texts;
    std::vector<int> ids;
    QPoint position;
};

/// One thing that was shown through the seam, for tests to inspect.
using ShownRequest = std::variant<MessageBoxRequest, FileDialogRequest, ColourDialogRequest, FontDialogRequest,
                                  ModalDialogRecord, PopupMenuRecord>;

/// The seam. The real backend shows Qt dialogs; the fake records each request and answers from what the test
/// queued. The backend is chosen once at start-up (SetDialogService).
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual Answer ShowMessageBox(const MessageBoxRequest& request) = 0;
    /// The chosen files (one for a save dialog), empty when cancelled.
    virtual QStringList ShowFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QColor> ShowColourDialog(const ColourDialogRequest& request) = 0;
    virtual std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request) = 0;
    /// Runs a template dialog modally and returns its result (the id of the button that ended it).
    virtual int RunModal(Dialog& dialog) = 0;
    /// Shows a popup menu and returns the id of the chosen command, 0 for none.
    virtual int ShowPopupMenu(QMenu& menu, const QPoint& position) = 0;
};

/// The folder a file dialog opens in: the request's folder when it names one, else the last folder the user
/// chose a file in (kept per program in the settings store, "FileDialogs.ini"), else the user's documents.
QString FileDialogStartFolder(const FileDialogRequest& request);
/// Keeps the folder of the first chosen file as the last folder used.
void RememberFileDialogFolder(const QStringList& chosen);

/// The real backend: Qt's message box with French buttons ("Oui", "Non", "OK", "Annuler", "Réessayer"),
/// Qt's file, colour and font dialogs, and QDialog::exec for modal dialogs.
class QtDialogService : public DialogService {
public:
    Answer ShowMessageBox(const MessageBoxRequest& request) override;
    QStringList ShowFileDialog(const FileDialogRequest& request) override;
    std::optional<QColor> ShowColourDialog(const ColourDialogRequest& request) override;
    std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request) override;
    int RunModal(Dialog& dialog) override;
    int ShowPopupMenu(QMenu& menu, const QPoint& position) override;
};

/// The fake backend for tests: records every request in `shown` and answers from the queues; an empty queue
/// answers with the default (message boxes: `defaultAnswer`, or the first button; dialogs: cancelled).
class FakeDialogService : public DialogService {
public:
    std::vector<ShownRequest> shown;
    std::deque<Answer> answers;
    std::optional<Answer> defaultAnswer;
    std::deque<QStringList> files;
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<FontChoice>> fonts;
    /// Called for each modal dialog: the test may drive its controls; the return value is the result.
    std::deque<std::function<int(Dialog&)>> modalHandlers;
    /// The command ids chosen in the next popup menus (0: closed without a choice).
    std::deque<int> menuChoices;

    Answer ShowMessageBox(const MessageBoxRequest& request) override;
    QStringList ShowFileDialog(const FileDialogRequest& request) override;
    std::optional<QColor> ShowColourDialog(const ColourDialogRequest& request) override;
    std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request) override;
    int RunModal(Dialog& dialog) override;
    int ShowPopupMenu(QMenu& menu, const QPoint& position) override;

    /// The message boxes shown so far, in order.
    std::vector<MessageBoxRequest> MessageBoxes() const;
    /// The last message box shown, or nothing.
    std::optional<MessageBoxRequest> LastMessageBox() const;
    /// The file dialogs shown so far, in order.
    std::vector<FileDialogRequest> FileDialogs() const;
    /// The popup menus shown so far, in order.
    std::vector<PopupMenuRecord> PopupMenus() const;
};

/// Installs the backend (call once at start-up; tests install a FakeDialogService). Returns the previous one.
std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> service);

/// The installed backend; the real one when none was installed.
DialogService& Dialogs();

/// Installs a fresh FakeDialogService and returns it (for tests).
FakeDialogService& InstallFakeDialogs();

/// A message box. The caption stays empty when none is given, as most of the programs' messages have.
Answer MessageBox(const QString& text, const QString& caption = QString(), MessageButtons buttons = MessageButtons::Ok,
                  MessageIcon icon = MessageIcon::None);

/// A warning (exclamation icon, OK button); the caption is empty unless given.
void Warning(const QString& text, const QString& caption = QString());

/// Information (information icon, OK button); the caption is empty unless given.
void Information(const QString& text, const QString& caption = QString());

/// A yes/no question with the question icon and the caption "Confirmation" unless another is given; true on
/// "Oui".
bool AskYesNo(const QString& text, const QString& caption = QStringLiteral("Confirmation"),
              MessageIcon icon = MessageIcon::Question);

/// An open dialog; the chosen path, or empty when cancelled.
QString GetOpenFileName(const QString& title, const QString& filter, const QString& initialFolder = QString());

/// A save dialog; the chosen path (with the default extension added when it had none), or empty when
/// cancelled.
QString GetSaveFileName(const QString& title, const QString& filter, const QString& defaultExtension,
                        const QString& initialFolder = QString(), const QString& initialName = QString());

/// The colour dialog; nothing when cancelled.
std::optional<QColor> ChooseColour(const QColor& initial, const QString& title = QString());

/// The font dialog; nothing when cancelled.
std::optional<FontChoice> ChooseFont(const FontChoice& initial, bool withColour = false,
                                     const QString& title = QString());

/// One filter entry: its text and its patterns.
struct FileFilter {
    QString text;
    QStringList patterns;
};

/// The Windows filter form "text|pattern|text|pattern|" split into entries; an entry without a pattern part
/// is dropped. "*.rtf;*.txt" gives two patterns.
std::vector<FileFilter> ParseWindowsFilter(const QString& filter);

/// The same filter in Qt's form "text (pattern pattern);;text (pattern)"; the text is not repeated when it
/// already shows its patterns in brackets.
QString WindowsFilterToQt(const QString& filter);

/// The path with ".<extension>" added when its file name has no extension and an extension is given.
QString WithDefaultExtension(const QString& path, const QString& extension);

} // namespace platform::ui
