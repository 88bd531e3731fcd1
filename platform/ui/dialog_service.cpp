// The dialog seam: the Qt backend, the recording fake for tests, and the helpers the programs call.
#include "platform/ui/dialog_service.h"

#include "platform/ui/dialog.h"
#include "platform/ui/menus.h"

#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/settings.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <array>

namespace platform::ui {
namespace {

// The last folder of the file dialogs, one per program, kept between runs.
constexpr std::string_view kFileDialogKey = "FileDialogs";
// FileDialogStartFolder reads this entry and RememberFileDialogFolder writes it; both must use the
// same key, section and entry, or the folder is never found again.
constexpr std::string_view kLastFolderEntry = "LastFolder";

// The section follows the application name, so the name has to be set before the first file
// dialog; until then programs share the section "General".
std::string ProgramSection() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? std::string("General") : ToCp1252(name);
}

// A static inside a function is built at its first use, so other static objects may call this
// while the program starts. It hands out the pointer itself by reference: SetDialogService swaps
// it and Dialogs fills it while it is null.
std::unique_ptr<DialogService>& Installed() {
    static std::unique_ptr<DialogService> service;
    return service;
}

// The text is UTF-8 and has to pass through QString::fromUtf8, since one label carries an accent.
struct ButtonText {
    Answer answer;
    QMessageBox::ButtonRole role;
    const char* text;
};

// Every answer that ButtonsOf can return needs a row here: ShowMessageBox adds a button only for a
// row it finds. The array size has to grow with the rows.
constexpr std::array<ButtonText, 5> kButtonTexts = {{
    {Answer::Ok, QMessageBox::AcceptRole, "OK"},
    {Answer::Cancel, QMessageBox::RejectRole, "Annuler"},
    {Answer::Yes, QMessageBox::YesRole, "Oui"},
    {Answer::No, QMessageBox::NoRole, "Non"},
    {Answer::Retry, QMessageBox::AcceptRole, "Réessayer"},
}};

// The order counts: the first answer becomes the default button in the Qt box, the fake's answer
// when nothing else applies, and the last resort of EscapeAnswer. The list must never be empty, as
// callers take front() without a check.
std::vector<Answer> ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return {Answer::Ok};
    case MessageButtons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case MessageButtons::YesNo:
        return {Answer::Yes, Answer::No};
    case MessageButtons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case MessageButtons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

// The answer a box gives when closed without a button: Cancel when it has one, else No for a yes/no box,
// else OK, as Windows does.
Answer EscapeAnswer(MessageButtons buttons) {
    const auto all = ButtonsOf(buttons);
    // Cancel is tried first, so a YesNoCancel box, which has both, gives Cancel; YesNo gives No,
    // and Ok falls through to its only button.
    for (Answer a : {Answer::Cancel, Answer::No})
        if (std::find(all.begin(), all.end(), a) != all.end()) return a;
    return all.front();
}

// A question or a file dialog waits for the user, who must see all of it: the program's floating windows that
// stay on top (the suggestion list, the reading bar) would otherwise cover its text and its buttons. On top as
// well, and shown after them, it comes above them.
void KeepAboveOwnToolWindows(QDialog& dialog) {
    // Changing a window flag hides a widget that is already visible, so this has to run before
    // exec shows the dialog.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

} // namespace

// ---- the Qt backend ----

Answer QtDialogService::ShowMessageBox(const MessageBoxRequest& request) {
    QMessageBox box;
    KeepAboveOwnToolWindows(box);
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    switch (request.icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    // The buttons are kept with their answers because roles cannot tell them apart: OK and Retry
    // both have AcceptRole.
    std::vector<std::pair<QAbstractButton*, Answer>> buttons;
    for (Answer answer : ButtonsOf(request.buttons))
        for (const ButtonText& entry : kButtonTexts)
            if (entry.answer == answer) {
                QPushButton* button = box.addButton(QString::fromUtf8(entry.text), entry.role);
                buttons.emplace_back(button, answer);
                // The first button added answers the Enter key: Yes in a yes/no box, Retry in a
                // retry/cancel box.
                if (buttons.size() == 1) box.setDefaultButton(button);
            }
    // The result of exec is not used: with buttons added by hand it does not name an answer, so
    // the clicked button is compared with the list instead.
    box.exec();
    for (const auto& [button, answer] : buttons)
        if (box.clickedButton() == button) return answer;
    return EscapeAnswer(request.buttons);
}

// Tries the caller's folder, the remembered one, documents, then home. The caller's folder is
// taken as given, without a test that it exists.
QString FileDialogStartFolder(const FileDialogRequest& request) {
    if (!request.initialFolder.isEmpty()) return request.initialFolder;
    const QString last = FromCp1252(SettingsStore(kFileDialogKey).GetString(ProgramSection(), kLastFolderEntry));
    // The remembered folder may have been deleted or unmounted since the last run, hence the test
    // before it is used.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    // Without a documents folder the dialog would open elsewhere and offer "Documents" as the file's name.
    const QString documents = FromCp1252(DocumentsFolder());
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The first path is enough, since files chosen together come from one folder. "/home/a/x.txt"
// stores "/home/a". An empty list, which a cancelled dialog gives, leaves the earlier folder in
// place.
void RememberFileDialogFolder(const QStringList& chosen) {
    if (chosen.isEmpty() || chosen.front().isEmpty()) return;
    const QFileInfo file(chosen.front());
    SettingsStore(kFileDialogKey)
        .WriteString(ProgramSection(), kLastFolderEntry, ToCp1252(file.absoluteDir().absolutePath()));
}

QStringList QtDialogService::ShowFileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(nullptr, request.title, FileDialogStartFolder(request));
    KeepAboveOwnToolWindows(dialog);
    dialog.setNameFilter(WindowsFilterToQt(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet; opening accepts existing files only.
    if (request.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExtension.isEmpty()) dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    RememberFileDialogFolder(chosen);
    return chosen;
}

// A cancelled dialog gives no value, so the caller can tell it from a user who accepts the initial
// colour unchanged.
std::optional<QColor> QtDialogService::ShowColourDialog(const ColourDialogRequest& request) {
    QColorDialog dialog(request.initial);
    if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
    if (request.stayOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.currentColor();
}

std::optional<FontChoice> QtDialogService::ShowFontDialog(const FontDialogRequest& request) {
    QFontDialog dialog(request.initial.font);
    if (!request.title.isEmpty()) dialog.setWindowTitle(request.title);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Starting from the initial choice keeps its colour when no colour is asked for, or when the
    // user accepts the font and then cancels the colour dialog; the new font is kept in both
    // cases.
    FontChoice choice = request.initial;
    choice.font = dialog.currentFont();
    if (request.withColour) {
        // Qt's font dialog has no colour; the colour comes from the colour dialog right after.
        if (auto colour = ShowColourDialog({request.initial.colour, request.title, false})) choice.colour = *colour;
    }
    return choice;
}

int QtDialogService::RunModal(Dialog& dialog) {
    return dialog.exec();
}

int QtDialogService::ShowPopupMenu(QMenu& menu, const QPoint& position) {
    // exec returns null when the menu is dismissed, and that null goes straight to MenuActionId.
    return MenuActionId(menu.exec(position));
}

// ---- the fake ----

Answer FakeDialogService::ShowMessageBox(const MessageBoxRequest& request) {
    // The request is recorded before an answer is looked for, so it shows up in the record
    // whatever is queued.
    shown.emplace_back(request);
    // Queued answers go out in order and are not compared with the box's buttons. The default
    // answer is: with No as default, a YesNo box gives No, while an Ok box falls through to Ok.
    if (!answers.empty()) {
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    if (defaultAnswer) {
        const auto all = ButtonsOf(request.buttons);
        if (std::find(all.begin(), all.end(), *defaultAnswer) != all.end()) return *defaultAnswer;
    }
    return ButtonsOf(request.buttons).front();
}

QStringList FakeDialogService::ShowFileDialog(const FileDialogRequest& request) {
    shown.emplace_back(request);
    // An empty queue stands for a user who cancels.
    if (files.empty()) return {};
    QStringList chosen = files.front();
    files.pop_front();
    return chosen;
}

std::optional<QColor> FakeDialogService::ShowColourDialog(const ColourDialogRequest& request) {
    shown.emplace_back(request);
    if (colours.empty()) return std::nullopt;
    auto colour = colours.front();
    colours.pop_front();
    return colour;
}

std::optional<FontChoice> FakeDialogService::ShowFontDialog(const FontDialogRequest& request) {
    // The queued choice is returned whole; withColour has no effect on it beyond being recorded.
    shown.emplace_back(request);
    if (fonts.empty()) return std::nullopt;
    auto font = fonts.front();
    fonts.pop_front();
    return font;
}

int FakeDialogService::RunModal(Dialog& dialog) {
    shown.emplace_back(ModalDialogRecord{dialog.TemplateId(), dialog.windowTitle()});
    if (modalHandlers.empty()) return kIdCancel;
    // The handler is moved out and its slot removed before it runs. A handler that opens another
    // modal dialog thus gets the next one in the queue, not its own emptied slot.
    auto handler = std::move(modalHandlers.front());
    modalHandlers.pop_front();
    return handler(dialog);
}

namespace {

// Walks the menu depth first and records only items that can be chosen, with their path: item
// "Open" in submenu "File" becomes "File/Open". Texts and ids are added in pairs, so the same
// index in both lists means the same item.
void RecordItems(const QMenu& menu, const QString& prefix, PopupMenuRecord* record) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        if (action->menu()) {
            RecordItems(*action->menu(), prefix + action->text() + QLatin1Char('/'), record);
            continue;
        }
        record->texts << prefix + action->text();
        record->ids.push_back(MenuActionId(action));
    }
}

} // namespace

int FakeDialogService::ShowPopupMenu(QMenu& menu, const QPoint& position) {
    PopupMenuRecord record;
    record.position = position;
    RecordItems(menu, QString(), &record);
    shown.emplace_back(record);
    // 0 stands for a menu closed without a choice. A queued id is returned without a check that
    // the menu contains it.
    if (menuChoices.empty()) return 0;
    const int id = menuChoices.front();
    menuChoices.pop_front();
    return id;
}

// Picks one kind of request out of the mixed record, as copies in the order shown; later dialogs
// do not change a list already returned.
std::vector<PopupMenuRecord> FakeDialogService::PopupMenus() const {
    std::vector<PopupMenuRecord> menus;
    for (const ShownRequest& request : shown)
        if (const auto* menu = std::get_if<PopupMenuRecord>(&request)) menus.push_back(*menu);
    return menus;
}

std::vector<MessageBoxRequest> FakeDialogService::MessageBoxes() const {
    std::vector<MessageBoxRequest> boxes;
    for (const ShownRequest& request : shown)
        if (const auto* box = std::get_if<MessageBoxRequest>(&request)) boxes.push_back(*box);
    return boxes;
}

std::optional<MessageBoxRequest> FakeDialogService::LastMessageBox() const {
    const auto boxes = MessageBoxes();
    if (boxes.empty()) return std::nullopt;
    return boxes.back();
}

std::vector<FileDialogRequest> FakeDialogService::FileDialogs() const {
    std::vector<FileDialogRequest> dialogs;
    for (const ShownRequest& request : shown)
        if (const auto* dialog = std::get_if<FileDialogRequest>(&request)) dialogs.push_back(*dialog);
    return dialogs;
}

// ---- installation and helpers ----

std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> service) {
    // After the swap the parameter holds the former service, which goes back to the caller, who
    // can reinstall it later. Installing null makes the next call of Dialogs build the Qt backend.
    std::swap(Installed(), service);
    return service;
}

// The reference lasts only as long as the service stays alive, so it should not be kept across a
// SetDialogService call.
DialogService& Dialogs() {
    if (!Installed()) Installed() = std::make_unique<QtDialogService>();
    return *Installed();
}

FakeDialogService& InstallFakeDialogs() {
    auto fake = std::make_unique<FakeDialogService>();
    // The reference is taken before the move and stays valid after it, because only ownership
    // changes hands, not the object's place. The former service returned by SetDialogService is
    // dropped here and so destroyed.
    FakeDialogService& ref = *fake;
    SetDialogService(std::move(fake));
    return ref;
}

Answer MessageBox(const QString& text, const QString& caption, MessageButtons buttons, MessageIcon icon) {
    return Dialogs().ShowMessageBox({text, caption, buttons, icon});
}

void Warning(const QString& text, const QString& caption) {
    MessageBox(text, caption, MessageButtons::Ok, MessageIcon::Warning);
}

void Information(const QString& text, const QString& caption) {
    MessageBox(text, caption, MessageButtons::Ok, MessageIcon::Information);
}

bool AskYesNo(const QString& text, const QString& caption, MessageIcon icon) {
    // Closing the box without a button counts as No, through EscapeAnswer.
    return MessageBox(text, caption, MessageButtons::YesNo, icon) == Answer::Yes;
}

QString GetOpenFileName(const QString& title, const QString& filter, const QString& initialFolder) {
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.initialFolder = initialFolder;
    const QStringList chosen = Dialogs().ShowFileDialog(request);
    return chosen.isEmpty() ? QString() : chosen.first();
}

QString GetSaveFileName(const QString& title, const QString& filter, const QString& defaultExtension,
                        const QString& initialFolder, const QString& initialName) {
    FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.initialFolder = initialFolder;
    request.initialName = initialName;
    const QStringList chosen = Dialogs().ShowFileDialog(request);
    // The extension is added here too, so a bare name queued in the fake comes back completed like
    // one from the Qt dialog. An empty result means cancelled.
    return chosen.isEmpty() ? QString() : WithDefaultExtension(chosen.first(), defaultExtension);
}

std::optional<QColor> ChooseColour(const QColor& initial, const QString& title) {
    return Dialogs().ShowColourDialog({initial, title, false});
}

std::optional<FontChoice> ChooseFont(const FontChoice& initial, bool withColour, const QString& title) {
    return Dialogs().ShowFontDialog({initial, title, withColour});
}

// Texts and patterns alternate: "Text|*.txt;*.log|All|*.*" gives Text with two patterns and All
// with one.
std::vector<FileFilter> ParseWindowsFilter(const QString& filter) {
    std::vector<FileFilter> entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // The bound drops a last part without a partner: "Text|*.txt|" splits into three parts and
    // gives one entry. An empty filter splits into one empty part and gives none.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';')))
            if (!pattern.trimmed().isEmpty()) patterns << pattern.trimmed();
        if (text.isEmpty() && patterns.isEmpty()) continue;
        if (patterns.isEmpty()) continue;
        entries.push_back({text, patterns});
    }
    return entries;
}

QString WindowsFilterToQt(const QString& filter) {
    // Removes one bracketed group at the end of the text, whatever it holds, so that the patterns
    // do not appear twice: "Text (*.txt)|*.txt" becomes "Text (*.txt)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList out;
    for (const FileFilter& entry : ParseWindowsFilter(filter)) {
        QString text = entry.text;
        text.remove(trailingPatterns);
        // A text that was nothing but its brackets is empty by now, so the patterns serve as the
        // label: "(*.txt)|*.txt" becomes "*.txt (*.txt)".
        if (text.isEmpty()) text = entry.patterns.join(QLatin1Char(' '));
        out << text + QStringLiteral(" (") + entry.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
    if (path.isEmpty() || extension.isEmpty()) return path;
    // A dot anywhere in the file name counts as an extension: "report" with "txt" becomes
    // "report.txt", but "report.v2" stays. Dots in folder names do not count, so "/a.b/report" is
    // still completed. The extension is given without its dot.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path + QLatin1Char('.') + extension;
    return path;
}

} // namespace platform::ui
