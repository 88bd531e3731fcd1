// The editor frame's menus of files, reading aloud and colouring: each item runs its command on the view.
#include "penwick/documents/editor_menus.h"

#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/reading/reading_state.h"
#include "penwick/sounds/colouring.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace penwick {

namespace {

// Turns tables of ids and labels into menu items and tool bar buttons, and wires each one to the
// view. AddEditorMenus runs first and has AddFormattingTools fill the tool bar before it builds
// the menus through AddItems. A triggered action asks the frame for its current view and passes
// its id to OnCommand, so no command is carried out here. The two font combos pass the chosen text
// instead of an id. The third string of an entry is a key sequence in the menus but a tooltip on
// the tool bar.
struct Item {
    int id;
    const char* text;
    const char* shortcut;
};

void AddItems(CEditorFrame& frame, QMenu& menu, std::initializer_list<Item> items) {
    for (const Item& item : items) {
        // An id of 0 stands for a separator; the entry's two strings are then not read.
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(item.text));
        // The id goes into the object name, so 2001 gives "command2001", and the action can be
        // found without relying on its French label.
        action->setObjectName(QStringLiteral("command%1").arg(item.id));
        // An empty string means no shortcut. The pointer is dereferenced, so an entry with a real
        // id must not pass null.
        if (*item.shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
        // The id is copied because item refers to the caller's list, which is gone by the time the
        // user clicks.
        const int id = item.id;
        // With the frame as context object, Qt drops the connection when the frame is destroyed,
        // so the captured reference is not used after that.
        QObject::connect(action, &QAction::triggered, &frame, [&frame, id] {
            // The view is looked up at each click rather than captured; with no view the click
            // does nothing.
            if (CMorello2View* view = frame.GetEditView()) view->OnCommand(id);
        });
    }
}

} // namespace

// The formatting buttons of the tool bar, after the font combos, and the combos' choices.
void AddFormattingTools(CEditorFrame& frame) {
    // The bar is found by its object name. Without it the function returns before the combos are
    // connected too, but AddEditorMenus still builds the menus.
    QToolBar* bar = frame.findChild<QToolBar*>(QStringLiteral("toolbar129"));
    if (!bar) return;
    // Symbols written as byte escapes are UTF-8, like the accented labels, so both go through
    // fromUtf8.
    const Item tools[] = {
        {fmtcmd::kBold, "G", "Met le texte selectionné en gras"},
        {fmtcmd::kItalic, "I", "Met le texte selectionné en italic"},
        {fmtcmd::kUnderline, "S", "Souligne  le texte selectionné "},
        {fmtcmd::kAlignLeft, "\xE2\x87\xA4", "Aligne le texte à gauche"},
        {fmtcmd::kAlignCenter, "\xE2\x86\x94", "Centre le texte"},
        {fmtcmd::kAlignRight, "\xE2\x87\xA5", "Aligne le texte à droite"},
        {fmtcmd::kIndentMore, "\xE2\x86\x92|", "Augmente la mise en retrait du paragraphe"},
        {fmtcmd::kIndentLess, "|\xE2\x86\x90", "Diminue la mise en retrait du paragraphe"},
        {fmtcmd::kLineSpacing, "\xE2\x86\x95", "Modifie l'espacement entre les lignes"},
        {fmtcmd::kBullets, "\xE2\x80\xA2", "Liste à puces"},
        {fmtcmd::kNumbered, "1.", "Liste numérotée"},
        {fmtcmd::kTextColour, "A", "Modifie la couleur du texte"},
        {fmtcmd::kFont, "Police", "Font"},
    };
    bar->addSeparator();
    // Unlike AddItems, this loop gives id 0 no special meaning: each entry becomes a button.
    for (const Item& item : tools) {
        QAction* action = bar->addAction(QString::fromUtf8(item.text));
        action->setObjectName(QStringLiteral("tool%1").arg(item.id));
        action->setToolTip(QString::fromUtf8(item.shortcut));
        const int id = item.id;
        QObject::connect(action, &QAction::triggered, &frame, [&frame, id] {
            if (CMorello2View* view = frame.GetEditView()) view->OnCommand(id);
        });
    }
    QComboBox* faces = frame.FontCombo();
    // QComboBox::activated fires on a user's choice, not when code changes the current index, so
    // setting the combo from code does not reach this handler. qOverload picks the signal's index
    // form.
    QObject::connect(faces, qOverload<int>(&QComboBox::activated), &frame, [&frame, faces](int index) {
        if (CMorello2View* view = frame.GetEditView()) view->OnFontNameCombo(faces->itemText(index));
    });
    QComboBox* sizes = frame.SizeCombo();
    // The size is passed on as the item's text, not as a number or an index.
    QObject::connect(sizes, qOverload<int>(&QComboBox::activated), &frame, [&frame, sizes](int index) {
        if (CMorello2View* view = frame.GetEditView()) view->OnFontSizeCombo(sizes->itemText(index));
    });
}

// The file menu comes from the caller and is only appended to, while the reading and colouring
// menus are created here. Calling this twice would add everything twice.
void AddEditorMenus(CEditorFrame& frame, QMenu& fileMenu) {
    AddFormattingTools(frame);
    AddItems(frame, fileMenu,
             {{57601, "&Ouvrir un fichier (.rtf, .txt)", ""},
              {4169, "Importer un PDF : transfert du texte non formaté", ""},
              {viewcmd::kOpenUrl, "Ouvrir URL", ""},
              {0, "", ""},
              {136, "Ouvrir le projet *.cm", ""},
              {137, "Enregistrer le projet *.cm", ""},
              {0, "", ""},
              {2000, "Enregistrer sous format texte", ""},
              {2001, "Enregistrer sous  format rtf", "Ctrl+S"},
              {0, "", ""}});
    QMenuBar* bar = frame.menuBar();
    QMenu* reading = bar->addMenu(QStringLiteral("&Lecture"));
    // The fixed object name lets the menu be found even if its visible title changes.
    reading->setObjectName(QStringLiteral("menuReading"));
    AddItems(frame, *reading,
             {{readcmd::kStartReading, "Commencer la lecture", ""},
              {readcmd::kStopReading, "Stopper la lecture", ""},
              {readcmd::kGoToTextStart, "Se placer au début du texte à lire", ""},
              {readcmd::kRepeatLastReading, "Répèter la dernière lecture", ""},
              {readcmd::kReadNextWord, "Lire le mot suivant", ""},
              {readcmd::kSpellNextWord, "Lire ( avec épéllation ) le mot suivant", ""},
              {readcmd::kRecordToWav, "Enregistrement", ""},
              {0, "", ""},
              {viewcmd::kReadingBar, "Barre de lecture vocale", ""},
              {viewcmd::kSpeechSettings, "Paramètres de la voix", ""}});
    QMenu* colours = bar->addMenu(QStringLiteral("&Couleurs"));
    colours->setObjectName(QStringLiteral("menuColours"));
    AddItems(frame, *colours,
             {{colourcmd::kCutSyllables, "coupure syllabique", ""},
              {colourcmd::kComplexSounds, "Sons complexes", ""},
              {colourcmd::kVowelsConsonants, "Voyelles et consonnes", ""},
              {colourcmd::kLines2, "Lignes en deux couleurs", ""},
              {colourcmd::kLines3, "Lignes en trois couleurs", ""},
              {0, "", ""},
              {colourcmd::kSet1, "Couleur 1 sur la sélection", ""},
              {colourcmd::kSet2, "Couleur 2 sur la sélection", ""},
              {colourcmd::kSet3, "Couleur 3 sur la sélection", ""},
              {0, "", ""},
              {colourcmd::kResetColours, "Effacer les couleurs", ""},
              {0, "", ""},
              {viewcmd::kShowConfig, "Couleurs des syllabes et mise en page", ""},
              {viewcmd::kComplexSounds, "Selection sons complexes", ""}});
}

} // namespace penwick
