// The file menu and the formatting tool bar: combos and colour buttons over the ribbon state, actions by id.
#include "morello2/app/format_bar.h"

#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/panes.h"
#include "morello2/app/profile_tree.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace {

// A row with a null text is a separator, and its id is not read. keys must point to a string, even
// an empty one, because AddItems looks at its first character without testing for null.
struct MenuItem {
    const char* text; // UTF-8
    int id;
    const char* keys;
};

constexpr MenuItem kFileMenu[] = {
    {"&Nouveau", 57600, "Ctrl+N"},
    {"&Ouvrir...", 57601, "Ctrl+O"},
    {"Enregistrer", viewcmd::kSave, "Ctrl+S"},
    {"Enregistrer sous (.rtf)", viewcmd::kSaveAsRtf, ""},
    {"Enregistrer sous (.txt)", viewcmd::kSaveAsText, ""},
    {nullptr, 0, ""},
    {"Ouvrir un projet", viewcmd::kOpenProject, ""},
    {"Enregistrer le projet", viewcmd::kSaveProject, ""},
    {nullptr, 0, ""},
    {"Imprimer", viewcmd::kPrint, "Ctrl+P"},
    {"Aperçu avant impression", viewcmd::kPrintPreview, ""},
    {nullptr, 0, ""},
    {"&Fermer", 57602, ""},
    {"&Quitter", 57665, "Ctrl+Q"},
};

// Several of these ids also stand in kToolButtons, so one command can have two actions. The
// shortcuts are given here only: Qt treats the same key on two active actions as ambiguous and
// triggers neither.
constexpr MenuItem kFormatMenu[] = {
    {"Gras", viewcmd::kBold, "Ctrl+B"},
    {"Italique", viewcmd::kItalic, "Ctrl+I"},
    {"Souligné", viewcmd::kUnderline, "Ctrl+U"},
    {"Barré", viewcmd::kStrikeOut, ""},
    {"Exposant", viewcmd::kSuperscript, ""},
    {"Indice", viewcmd::kSubscript, ""},
    {"Majuscules", viewcmd::kCapitals, ""},
    {"Police plus grande", viewcmd::kFontLarger, ""},
    {"Police plus petite", viewcmd::kFontSmaller, ""},
    {"Effacer la mise en forme", viewcmd::kClearFormat, ""},
    {nullptr, 0, ""},
    {"Aligner à gauche", viewcmd::kAlignLeft, "Ctrl+L"},
    {"Centrer", viewcmd::kAlignCentre, "Ctrl+E"},
    {"Aligner à droite", viewcmd::kAlignRight, "Ctrl+R"},
    {"Justifier", viewcmd::kJustify, "Ctrl+J"},
    {"Augmenter le retrait", viewcmd::kIndentUp, ""},
    {"Diminuer le retrait", viewcmd::kIndentDown, ""},
    {"Puces", viewcmd::kBullets, ""},
};

// Tool-bar buttons: caption, command, and whether it shows a check state.
constexpr MenuItem kToolButtons[] = {
    {"G", viewcmd::kBold, ""},           {"I", viewcmd::kItalic, ""},           {"S", viewcmd::kUnderline, ""},
    {"Gauche", viewcmd::kAlignLeft, ""}, {"Centre", viewcmd::kAlignCentre, ""}, {"Droite", viewcmd::kAlignRight, ""},
    {"Justifié", viewcmd::kJustify, ""}, {"Retrait +", viewcmd::kIndentUp, ""}, {"Retrait -", viewcmd::kIndentDown, ""},
    {"Puces", viewcmd::kBullets, ""},
};

// Page-view commands of the frame: the view mode switch and the page colour.
constexpr int kIdViewA4 = 31094;
constexpr int kIdViewNormal = 31095;

QColor ToQColor(platform::ColorRef c) {
    return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

// The alpha part is dropped, so a colour that goes through the ribbon state comes back opaque.
platform::ColorRef FromQColor(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// Walks the half-open range from begin to end, so the table order is the menu order. Each action
// is tied to its command id through the frame.
void AddItems(CMainFrame& frame, QMenu* menu, const MenuItem* begin, const MenuItem* end) {
    for (const MenuItem* item = begin; item != end; ++item) {
        if (!item->text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item->text));
        // Rows with an empty key text get no shortcut. Latin-1 is enough here because the key
        // names are plain ASCII, unlike the captions.
        if (*item->keys) action->setShortcut(QKeySequence(QString::fromLatin1(item->keys)));
        frame.AddCommandAction(action, item->id);
    }
}

// The named colours of the colour buttons' menus, before "Autres couleurs...".
struct NamedColour {
    const char* name; // UTF-8
    int r, g, b;
};
constexpr NamedColour kNamedColours[] = {
    {"Noir", 0, 0, 0},       {"Rouge", 255, 0, 0},     {"Bleu", 0, 0, 255},     {"Vert", 0, 160, 0},
    {"Orange", 255, 140, 0}, {"Violet", 150, 0, 200},  {"Marron", 140, 70, 20}, {"Gris", 128, 128, 128},
    {"Jaune", 255, 255, 0},  {"Blanc", 255, 255, 255},
};

// The pixmap is filled before use, since a new QPixmap starts with undefined content.
QIcon Swatch(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The id has two roles: it is the key of the colour in the ribbon state and the command sent when
// a colour is applied. The button belongs to the bar, so the returned pointer must not be deleted
// by the caller.
QToolButton* ColourButton(CMainFrame& frame, QToolBar* bar, int id, const QString& caption, const QString& tip) {
    auto* button = new QToolButton(bar);
    button->setText(caption);
    button->setToolTip(tip);
    // This mode splits the button: a click on the main part emits clicked, and only the arrow
    // beside it opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(button);
    // The lambda outlives this call inside the menu connections. It therefore copies the button
    // pointer and the id, and refers to the frame itself, which must live as long as the button.
    auto paint = [button, &frame, id] {
        const platform::ColorRef c = frame.Ribbon().Colour(id);
        // An automatic colour is drawn as black, whatever value the ribbon state holds for it.
        const QColor shown = frame.Ribbon().IsAutomatic(id) ? QColor(Qt::black) : ToQColor(c);
        // The colour appears as a thick line under the caption. name() gives it in the form a
        // style sheet takes: 255, 140, 0 becomes "#ff8c00".
        button->setStyleSheet(QStringLiteral("QToolButton { border-bottom: 5px solid %1; padding: 2px 14px 2px 6px; }")
                                  .arg(shown.name()));
    };
    paint();
    // SendCommand carries only the id, so the colour has to be in the ribbon state before the
    // command goes out.
    auto choose = [&frame, id, paint](const QColor& colour) {
        frame.Ribbon().SetColour(id, FromQColor(colour), false);
        paint();
        frame.SendCommand(id);
    };
    auto* menu = new QMenu(button);
    for (const NamedColour& named : kNamedColours) {
        const QColor colour(named.r, named.g, named.b);
        QAction* action = menu->addAction(Swatch(colour), QString::fromUtf8(named.name));
        // The colour is captured by value because the loop variable is gone when the entry is
        // chosen. With the frame as context object, the connection ends with the frame.
        QObject::connect(action, &QAction::triggered, &frame, [choose, colour] { choose(colour); });
    }
    menu->addSeparator();
    QAction* more = menu->addAction(QString::fromUtf8("Autres couleurs..."));
    QObject::connect(more, &QAction::triggered, &frame, [&frame, id, choose] {
        // The dialog opens on the stored colour. An empty result changes nothing and sends no
        // command.
        const auto chosen = platform::ui::ChooseColour(ToQColor(frame.Ribbon().Colour(id)));
        if (chosen) choose(*chosen);
    });
    // setMenu does not take ownership; the menu is freed because the button is its parent.
    button->setMenu(menu);
    // The button itself applies the colour it shows.
    QObject::connect(button, &QToolButton::clicked, &frame, [&frame, id] { frame.SendCommand(id); });
    return button;
}

} // namespace

// Meant to run once per frame, as another call would add the menus and the bar again. The ribbon
// must already hold its size and line-spacing lists, which are read here, while the font list is
// filled here. The change handler is set last, when the combos it captures exist.
void InstallFormatBar(CMainFrame& frame) {
    RibbonControls& ribbon = frame.Ribbon();
    QMenu* file = frame.menuBar()->addMenu(QStringLiteral("Fichier"));
    AddItems(frame, file, std::begin(kFileMenu), std::end(kFileMenu));
    QMenu* format = frame.menuBar()->addMenu(QStringLiteral("Format"));
    AddItems(frame, format, std::begin(kFormatMenu), std::end(kFormatMenu));

    QMenu* view = frame.menuBar()->addMenu(QStringLiteral("Affichage"));
    QAction* a4 = view->addAction(QStringLiteral("Vue Format A4"));
    QAction* normal = view->addAction(QStringLiteral("Vue Normale"));
    // The mode is stored even when no view is active; only applying it to a view is skipped then.
    frame.OnCommand(kIdViewA4, [] {
        g_a4PageView = 1;
        if (CMorello2View* v = GetActiveEditView()) v->ApplyPageView();
    });
    frame.OnCommand(kIdViewNormal, [] {
        g_a4PageView = 0;
        if (CMorello2View* v = GetActiveEditView()) v->ApplyPageView();
    });
    frame.AddCommandAction(a4, kIdViewA4);
    frame.AddCommandAction(normal, kIdViewNormal);
    // The page colour button made below sends this same id, so choosing a colour there ends in
    // this handler.
    frame.OnCommand(kIdPageColourButton, [] {
        if (CMorello2View* v = GetActiveEditView()) v->ApplyPageColourFromButton();
    });

    auto* bar = new QToolBar(QStringLiteral("Mise en forme"), &frame);
    // QMainWindow identifies tool bars by object name when it saves and restores its layout.
    bar->setObjectName(QStringLiteral("formatBar"));
    frame.addToolBar(bar);

    auto* fonts = new QComboBox(bar);
    fonts->setEditable(true);
    fonts->setMinimumWidth(180);
    // Arial heads the list even if the system does not report it, and the loop skips it when
    // found, so it appears once.
    std::vector<std::string> families{"Arial"};
    for (const QString& family : QFontDatabase().families()) {
        const std::string name = platform::ToCp1252(family);
        if (name != "Arial") families.push_back(name);
    }
    // The ribbon and the combo are filled from the same list, so a row number means the same font
    // in both. The ribbon keeps 1252 text, the combo Unicode.
    ribbon.SetItems(kIdFontNameCombo, families);
    for (const std::string& name : families)
        fonts->addItem(platform::FromCp1252(name));
    fonts->setCurrentText(QStringLiteral("Arial"));
    bar->addWidget(fonts);

    auto* sizes = new QComboBox(bar);
    sizes->setEditable(true);
    for (const std::string& size : ribbon.Items(kIdFontSizeCombo))
        sizes->addItem(QString::fromStdString(size));
    sizes->setCurrentText(QString::fromStdString(ribbon.Text(kIdFontSizeCombo)));
    bar->addWidget(sizes);

    // Passes the text and not the row, because both combos are editable and may hold a value
    // outside their lists, such as a size of 11.5.
    auto sendCombo = [&frame](QComboBox* combo, int id) {
        frame.Ribbon().SetText(id, platform::ToCp1252(combo->currentText()));
        frame.SendCommand(id);
    };
    // activated is emitted for the user's choices, not for changes made by code, so text set by
    // the change handler does not come back as a command.
    QObject::connect(fonts, QOverload<int>::of(&QComboBox::activated), &frame,
                     [fonts, sendCombo](int) { sendCombo(fonts, kIdFontNameCombo); });
    QObject::connect(sizes, QOverload<int>::of(&QComboBox::activated), &frame,
                     [sizes, sendCombo](int) { sendCombo(sizes, kIdFontSizeCombo); });

    // The keys are not used here, and there is no separator test: a row with a null text would
    // become a blank action.
    for (const MenuItem& item : kToolButtons) {
        QAction* action = bar->addAction(QString::fromUtf8(item.text));
        frame.AddCommandAction(action, item.id);
    }
    bar->addSeparator();
    ColourButton(frame, bar, kIdTextColourButton, QStringLiteral("A"), QString::fromUtf8("Couleur du texte"));
    ColourButton(frame, bar, kIdHighlightButton, QStringLiteral("ab"), QString::fromUtf8("Surlignage"));
    ColourButton(frame, bar, kIdPageColourButton, QStringLiteral("Page"), QString::fromUtf8("Couleur de la page"));

    auto* spacing = new QComboBox(bar);
    for (const std::string& item : ribbon.Items(kIdLineSpacingCombo))
        spacing->addItem(QString::fromStdString(item));
    spacing->setToolTip(QString::fromUtf8("Interligne"));
    bar->addWidget(spacing);
    // This combo is not editable, so the row number is enough and goes into the ribbon as the
    // selection.
    QObject::connect(spacing, QOverload<int>::of(&QComboBox::activated), &frame, [&frame](int index) {
        frame.Ribbon().SetSelection(kIdLineSpacingCombo, index);
        frame.SendCommand(kIdLineSpacingCombo);
    });

    // The profile pane and the quick-access pane, side by side at the left.
    auto* profiles = new CWorkspaceBar(&frame);
    frame.addDockWidget(Qt::LeftDockWidgetArea, profiles);
    auto* tasks = new CTaskPane(frame);
    frame.addDockWidget(Qt::LeftDockWidgetArea, tasks);
    // Tabifying makes both panes share one area with tabs; raise() then puts the profiles in
    // front.
    frame.tabifyDockWidget(profiles, tasks);
    profiles->raise();
    RebuildProfileTree();

    // The controls follow what the editor writes back into the ribbon state.
    ribbon.SetChangeHandler([&frame, fonts, sizes, spacing](int id) {
        // Only the three combos are followed here; a change to another id falls through without
        // effect.
        const RibbonControls& r = frame.Ribbon();
        if (id == kIdFontNameCombo) {
            const QSignalBlocker block(fonts);
            // In an editable combo this sets the edit text directly, so a font missing from the
            // list is still shown.
            fonts->setCurrentText(platform::FromCp1252(r.Text(id)));
        } else if (id == kIdFontSizeCombo) {
            const QSignalBlocker block(sizes);
            sizes->setCurrentText(platform::FromCp1252(r.Text(id)));
        } else if (id == kIdLineSpacingCombo) {
            const QSignalBlocker block(spacing);
            // A negative selection, such as -1 for none, shows the first row; passing -1 on would
            // leave the combo blank.
            spacing->setCurrentIndex(std::max(0, r.Selection(id)));
        }
    });
}
