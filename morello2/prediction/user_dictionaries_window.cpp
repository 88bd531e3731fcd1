// The add-word window and the dictionary manager: words added with a priority, dictionaries shown as text,
// written back, created and deleted.
#include "morello2/app/helpers.h"
#include "morello2/prediction/dictionary_files.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/prediction/user_dictionaries.h"
#include "platform/system/cp1252.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "platform/system/safe_file.h"
#include "platform/ui/dialog_service.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <filesystem>

using platform::ui::Notify;

namespace {

// The path goes from its cp1252 bytes to a filesystem path and back, so only the last component is
// left: "dir/mots.txt" gives "mots.txt".
std::string FileNameOf(const std::string& path) {
    return platform::PathTo1252(platform::PathFrom1252(path).filename());
}

// The format is UTF-8 source text while the path is cp1252, so each is decoded by its own rule
// before the path replaces %1; decoding both alike would garble accented letters.
QString WithPath(const char* format, const std::string& path) {
    return QString::fromUtf8(format).arg(platform::FromCp1252(path));
}

// The dictionary chosen last in the manager when it could not be read: its file is never written from the
// manager's text, which is not its words.
std::string g_unreadDictionary;

} // namespace

// ---- the add-word window ----

CDialogAjout2::CDialogAjout2(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    // The handler captures nothing: AddNewWordToDictionary finds the window through AddWordWindow
    // and does nothing while that is null.
    On(Notify::Clicked, addwordid::kAdd, [] { AddNewWordToDictionary(); });
    // The green background tells the pupil that this window is about the word just typed.
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(0, 255, 0));
    setPalette(green);
    setAutoFillBackground(true);
}

void CDialogAjout2::OnInitDialog() {
    // In Qt, changing a window flag hides a widget already on screen, so the window has to be
    // shown after this call.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    move(screen ? screen->availableGeometry().topLeft() : QPoint(0, 0));
}

// The word goes into the loaded words first and into a file second, so a failed write is only
// traced and the word stays inserted.
void AddNewWordToDictionary() {
    CDialogAjout2* window = AddWordWindow;
    if (!window) return;
    // Row 0 stands for priority 1, row 1 for 2, and so on. A selection of -1 gives 0, which the
    // clamp brings into the allowed range.
    const int priority = std::clamp(window->CurSel(addwordid::kPriority) + 1, kWordPriorityMin, kWordPriorityMax);
    const std::string word = window->Text1252(addwordid::kWord);
    // An empty word leaves the window open, with nothing inserted or written.
    if (word.empty()) return;
    InsertWordByFrequency(word, static_cast<float>(priority) * kWeightToFrequency);
    int position = 0;
    if (CDialogDC* settings = PredictionSettingsWindow) {
        position = settings->CurSel(predictid::kDictionaryCombo);
        if (position < 0) {
            settings->SetCurSel(predictid::kDictionaryCombo, 0);
            position = 0;
        }
    }
    std::string fileName(kUserDictionaryFileName);
    // This combo has one row more than g_dictionaryPaths: row 0 is the user dictionary and row 3
    // is g_dictionaryPaths[2]. A row past the end of the list falls back to the user dictionary.
    if (position >= 1 && position - 1 < static_cast<int>(g_dictionaryPaths.size()))
        fileName = FileNameOf(g_dictionaryPaths[static_cast<std::size_t>(position - 1)]);
    // The path to write can differ from the listed one, so after a successful append the list
    // entry takes the written path.
    const std::string path = DictionaryWritePath(fileName);
    if (path.empty() || !AppendDictionaryEntry(path, word, priority))
        TraceLine("new word not written to " + fileName + "\n");
    else if (position >= 1 && position - 1 < static_cast<int>(g_dictionaryPaths.size()))
        g_dictionaryPaths[static_cast<std::size_t>(position - 1)] = path;
    window->hide();
}

// ---- the dictionary manager ----

GestionDico::GestionDico(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    On(Notify::SelChange, dictmgrid::kCombo, [this] { OnSelectDictionary(); });
    On(Notify::Clicked, dictmgrid::kUpdate, [] { UpdateDictionaryFile(); });
    On(Notify::Clicked, dictmgrid::kCreate, [this] { OnCreateDictionary(); });
    On(Notify::Clicked, dictmgrid::kDelete, [this] { OnDeleteDictionary(); });
}

// The rows of this combo match g_dictionaryPaths one to one, without the extra first row of the
// settings combo. Both must stay in the same order.
void GestionDico::OnSelectDictionary() {
    const int selected = CurSel(dictmgrid::kCombo);
    if (selected < 0 || selected >= static_cast<int>(g_dictionaryPaths.size())) return;
    SetText(dictmgrid::kName, QString());
    LoadDictionaryIntoEditor(g_dictionaryPaths[static_cast<std::size_t>(selected)]);
}

// Editor text and g_unreadDictionary change together here: a failed read empties the text and
// records the path, a good read clears the record. UpdateDictionaryFile relies on this pairing.
void LoadDictionaryIntoEditor(const std::string& path) {
    GestionDico* manager = DictionaryManagerWindow;
    if (!manager) return;
    const platform::FileRead read = platform::ReadWholeFile1252(path, kDictionaryFileMaxBytes);
    if (!read.ok()) {
        // The words of the dictionary shown before must not stand under this one's name.
        manager->SetText(dictmgrid::kText, QString());
        g_unreadDictionary = path;
        platform::ui::Warning(WithPath("Problème d'ouverture du  dictionnaire : %1 !", path));
        return;
    }
    g_unreadDictionary.clear();
    manager->SetText1252(dictmgrid::kText, DictionaryEditorText(read.bytes));
}

void UpdateDictionaryFile() {
    GestionDico* manager = DictionaryManagerWindow;
    if (!manager) return;
    const int selected = manager->CurSel(dictmgrid::kCombo);
    if (selected < 0 || selected >= static_cast<int>(g_dictionaryPaths.size())) return;
    // A reference, so that the assignment at the end changes the list entry itself.
    std::string& known = g_dictionaryPaths[static_cast<std::size_t>(selected)];
    // After a failed read the editor is empty, and writing it back would replace the dictionary's
    // words with nothing.
    if (!g_unreadDictionary.empty() && known == g_unreadDictionary) {
        platform::ui::Warning(WithPath("Le dictionnaire %1 n'a pas pu être lu : il n'est pas remplacé.", known));
        return;
    }
    const std::string path = DictionaryWritePath(FileNameOf(known));
    std::string error;
    // An empty path skips the write and leaves error empty; the warning then names the listed path
    // instead.
    if (path.empty() || !platform::WriteFileSafely(platform::PathFrom1252(path),
                                                   DictionaryFileBytes(manager->Text1252(dictmgrid::kText)), &error)) {
        if (!error.empty()) TraceLine("dictionary not written: " + error + "\n");
        platform::ui::Warning(WithPath("problème d'ouverture du  dictionnaire %1 !", path.empty() ? known : path));
        return;
    }
    // Reached only after a successful write, so a failure keeps the entry on the file that was
    // read.
    known = path;
}

void GestionDico::OnCreateDictionary() {
    const std::string name = Text1252(dictmgrid::kName);
    switch (CheckNewDictionaryName(name)) {
    case DictionaryNameProblem::Empty:
        return;
    case DictionaryNameProblem::NotAName:
        platform::ui::Warning(WithPath("« %1 » ne peut pas être le nom d'un dictionnaire : un nom ne contient ni "
                                       "barre oblique, ni deux-points, ni aucun des signes * ? \" < > |.",
                                       name));
        return;
    case DictionaryNameProblem::Exists:
        platform::ui::Warning(WithPath("Le dictionnaire « %1 » existe déjà : choisissez un autre nom.", name));
        return;
    case DictionaryNameProblem::None:
        break;
    }
    // An empty result means that nothing was created; the name stays in its field for another try.
    if (CreateUserDictionary(name).empty()) {
        platform::ui::Warning(WithPath("Le dictionnaire « %1 » n'a pas pu être créé.", name));
        return;
    }
    // The combos are refilled before the search, which looks for the new name among their rows.
    FillDictionaryCombos();
    const QString wanted = platform::FromCp1252(name);
    for (int k = 0; k < ItemCount(dictmgrid::kCombo); ++k)
        if (ItemText(dictmgrid::kCombo, k).compare(wanted, Qt::CaseInsensitive) == 0) {
            SetCurSel(dictmgrid::kCombo, k);
            // Called directly, so loading the new dictionary does not depend on SetCurSel raising
            // a selection change. It also empties the name field.
            OnSelectDictionary();
            break;
        }
}

void GestionDico::OnDeleteDictionary() {
    const int selected = CurSel(dictmgrid::kCombo);
    if (selected < 0 || selected >= static_cast<int>(g_dictionaryPaths.size())) return;
    // Copied before the question is asked, so the deletion does not depend on the list or the
    // selection afterwards.
    const std::string fileName = FileNameOf(g_dictionaryPaths[static_cast<std::size_t>(selected)]);
    if (!platform::ui::AskYesNo(QStringLiteral("Voulez-vous supprimer le dictionnaire « %1 » ?")
                                    .arg(ItemText(dictmgrid::kCombo, selected))))
        return;
    // On refusal the combo, the list and the editor text stay as they were.
    if (!DeleteUserDictionary(fileName)) {
        platform::ui::Warning(QStringLiteral("Ce dictionnaire est livré avec le programme : il ne peut pas être "
                                             "supprimé."));
        return;
    }
    // Emptied first, because when no dictionary is left nothing is loaded below and the deleted
    // words would stay on show.
    SetText(dictmgrid::kText, QString());
    FillDictionaryCombos();
    if (ItemCount(dictmgrid::kCombo) > 0) {
        SetCurSel(dictmgrid::kCombo, 0);
        OnSelectDictionary();
    }
}
