// The frame's ribbon in place: the ribbon as the window's top with its application menu, tab-row elements and
// quick-access bar, the status-bar elements, the docking panes, the commands sent to the frame with the chosen
// values, and the handlers of the commands that live only in the ribbon.
#include "morello2/frame/ribbon_builders.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/adaptation/view_treatments.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/control_ids.h"
#include "morello2/app/morello2_view.h"
#include "morello2/app/panes.h"
#include "morello2/app/profile_tree.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "morello2/speech/reading_actions.h"
#include "platform/system/cp1252.h"
#include "platform/system/desktop_open.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/images.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/status_bar.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace {

using platform::ui::Ribbon;
using platform::ui::RibbonElement;
using platform::ui::RibbonElementKind;

// The five fixed items of the profile combo before the profiles.
constexpr int kProfileComboFixedItems = 5;

// The frame's image lists: the collapsed panels' pictures, and the pictures of the application menu.
constexpr int kFrameImages = 2280;
constexpr int kMenuSmallImages = 7211;
constexpr int kMenuLargeImages = 7212;
constexpr int kMenuExtraImages = 7235;

platform::ColorRef ToColorRef(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// The colour buttons: automatic entry (none for the page colour), automatic colour, initial colour, columns and
// colour box.
struct ColourButtonSetup {
    int id;
    bool automaticEntry;
    QColor automatic;
    QColor initial;
    int columns;
    QSize box;
};

const ColourButtonSetup kColourButtons[] = {
    {viewcmd::kTextColour, true, QColor(255, 255, 255), QColor(0, 0, 0), 10, QSize(24, 24)},
    {viewcmd::kHighlight, true, QColor(0, 0, 0), QColor(255, 255, 255), 10, QSize(24, 24)},
    {viewcmd::kTextColour2, true, QColor(255, 255, 255), QColor(255, 255, 255), 4, QSize(17, 15)},
    {kIdPageColourButton, false, QColor(), QColor(255, 255, 255), 3, QSize(16, 16)},
};

void SetUpColourButtons(Ribbon& ribbon) {
    const RibbonColourLists& lists = FillRibbonColourLists();
    auto group = [](const QString& title, const std::vector<RibbonColour>& colours, bool byColumns) {
        platform::ui::ColourGroup g;
        g.title = title;
        g.byColumns = byColumns;
        for (const RibbonColour& c : colours) {
            g.colours.push_back(c.colour);
            g.names << c.name;
        }
        return g;
    };
    // The shades are kept row by row; the popup lays them out column by column under their theme colour.
    std::vector<RibbonColour> shadesByColumn;
    for (int column = 0; column < 10; ++column)
        for (int row = 0; row < 5; ++row)
            shadesByColumn.push_back(lists.shades[std::size_t(row * 10 + column)]);
    for (const ColourButtonSetup& setup : kColourButtons)
        for (RibbonElement* element : ribbon.FindElements(setup.id)) {
            platform::ui::ColourButton* button = element->ColourPicker();
            if (!button) continue;
            if (setup.automaticEntry) button->EnableAutomatic(QStringLiteral("&Automatique"), setup.automatic);
            button->EnableOther(QStringLiteral("&Plus de couleurs..."), QStringLiteral("Plus de couleurs"));
            button->SetColumns(setup.columns);
            button->SetBoxSize(setup.box);
            button->SetGroups({group(QStringLiteral("Couleurs standards"), lists.standard, false),
                               group(QStringLiteral("Theme Colors"), lists.theme, false),
                               group(QString(), shadesByColumn, true)});
            button->SetColour(setup.initial);
        }
}

// Writes what the user chose in element id into the frame's ribbon state, before the command is sent.
void WriteChoice(CMainFrame& frame, const Ribbon& ribbon, int id) {
    RibbonElement* element = ribbon.FindElement(id);
    if (!element) return;
    RibbonControls& controls = frame.Ribbon();
    switch (element->Kind()) {
    case RibbonElementKind::Combo:
    case RibbonElementKind::FontCombo: {
        const int selection = element->CurSel();
        const std::string text = platform::ToCp1252(element->EditText());
        if (selection >= 0 && selection < int(controls.Items(id).size()) &&
            controls.Items(id)[std::size_t(selection)] == platform::ToCp1252(element->Combo()->itemText(selection)) &&
            text == controls.Items(id)[std::size_t(selection)])
            controls.SetSelection(id, selection);
        else
            controls.SetText(id, text);
        break;
    }
    case RibbonElementKind::Slider:
        controls.SetText(id, std::to_string(element->Pos()));
        break;
    case RibbonElementKind::ColourButton: {
        const platform::ui::ColourButton* button = element->ColourPicker();
        controls.SetColour(id, ToColorRef(element->Colour()), button && button->IsAutomatic());
        break;
    }
    default:
        break;
    }
}

// The combos whose items the frame's state takes from the ribbon (the font combos keep their own lists).
constexpr int kStateCombos[] = {viewcmd::kLineSpacing, viewcmd::kWordSpacing, viewcmd::kCharSpacing,
                                kIdFollowModeCombo,    kIdWordPauseCombo,     kIdWorkLocationCombo};

// Runs apply on the first element of id once it is made: at once, or when the waiting category that holds it is
// filled.
void WhenMade(Ribbon& ribbon, int id, std::function<void(RibbonElement&)> apply) {
    if (const std::vector<RibbonElement*> made = ribbon.MadeElements(id); !made.empty()) {
        apply(*made.front());
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&ribbon, &Ribbon::categoryFilled, &ribbon, [&ribbon, id, apply, connection] {
        const std::vector<RibbonElement*> made = ribbon.MadeElements(id);
        if (made.empty()) return;
        QObject::disconnect(*connection);
        apply(*made.front());
    });
}

void ShareComboItems(CMainFrame& frame, Ribbon& ribbon, const RibbonOptions& options) {
    RibbonControls& controls = frame.Ribbon();
    for (int id : kStateCombos) {
        // A combo whose category waits: the items of its table, those it will hold.
        const std::vector<RibbonElement*> made = ribbon.MadeElements(id);
        std::vector<std::string> items;
        if (!made.empty()) {
            const QComboBox* combo = made.front()->Combo();
            if (!combo) continue;
            for (int i = 0; i < combo->count(); ++i)
                items.push_back(platform::ToCp1252(combo->itemText(i)));
        } else if (std::optional<std::vector<std::string>> table = RibbonComboItems(id, options)) {
            items = std::move(*table);
        } else {
            continue;
        }
        const int selection = controls.Selection(id);
        controls.SetItems(id, items);
        controls.SetSelection(id, selection >= 0 && selection < int(items.size()) ? selection : 0);
        // The selection of when the category fills (the configuration may have changed it since).
        WhenMade(ribbon, id, [&controls, id](RibbonElement& element) { element.SetCurSel(controls.Selection(id)); });
    }
    // The editor looks the font names up in the font combo's own list.
    if (RibbonElement* fonts = ribbon.FindElement(viewcmd::kFontName); fonts && fonts->Combo()) {
        std::vector<std::string> families;
        for (int i = 0; i < fonts->Combo()->count(); ++i)
            families.push_back(platform::ToCp1252(fonts->Combo()->itemText(i)));
        const std::string current = controls.Text(viewcmd::kFontName);
        controls.SetItems(viewcmd::kFontName, families);
        controls.SetText(viewcmd::kFontName, current);
    }
    // The voice combo shows the voice list of the synthesis settings, with its entry and the picture of its
    // language of when its category fills, should it wait.
    WhenMade(ribbon, kIdVoiceCombo, [&frame, &controls, items = controls.Items(kIdVoiceCombo)](RibbonElement& voices) {
        if (!voices.Combo()) return;
        for (const std::string& item : items)
            voices.Combo()->addItem(platform::FromCp1252(item));
        voices.SetCurSel(controls.Selection(kIdVoiceCombo));
        if (QLineEdit* edit = voices.Combo()->lineEdit()) edit->setCursorPosition(0); // the start of the name
        frame.ShowVoiceLanguageImage(voices);
    });
}

// ---- the application menu ----

// One entry of the application menu: a command with its picture, a separator, or the start of sub-items.
struct MenuEntry {
    enum class Kind { Command, Separator, SubItems, SubItem } kind;
    int id = 0;
    const char* text = ""; // UTF-8
    int image = -1;        // index of the menu's large list
    int extraImage = -1;   // index of the frame's list 7235, when not -1
    int icon = 0;          // an icon resource, when not 0
    const char* label = nullptr;
};

using EK = MenuEntry::Kind;
const MenuEntry kApplicationMenu[] = {
    {EK::Command, platform::ui::kIdFileNew, "Nouveau document (Ctrl+N)", 0},
    {EK::Command, platform::ui::kIdFileOpen,
     "Ouvrir un document (Ctrl+O) ( *.rtf, *.txt, *.docx, *.odt, *.html, *.epub, *.mobi, *.azw )...", 1},
    {EK::SubItems, kIdOpenPdfFormatted, "Ouvrir un document PDF( .pdf )", 4, -1, 0, "Fichiers PDF"},
    {EK::SubItem, kIdOpenPdfPlainText, "Texte non formaté", 4},
    {EK::SubItem, kIdOpenPdfFormatted, "Texte formaté avec images", 4},
    {EK::Separator},
    {EK::Command, kIdOpenScannedImage, "Extraire le texte d'une image( .jpg, .tiff, .bmp, .gif, .png ... )", -1, 0},
    {EK::Separator},
    {EK::Command, kIdImportWebPage, "Ouvrir une page web à partir de son adresse http", -1, 1},
    {EK::Command, kIdShowWebBrowser, "Navigateur web ( transférer le texte d'une page )", -1, 1},
    {EK::Separator},
    {EK::Separator},
    {EK::Command, viewcmd::kSave, "Enregistrer (Ctrl+S)", 2},
    {EK::Command, viewcmd::kSaveAsRtf, "Enregistrer sous (.rtf) ...", 3},
    // The editor's save as plain text, within reach here since the program has no other file menu.
    {EK::Command, viewcmd::kSaveAsText, "Enregistrer sous (.txt) ...", 3},
    {EK::Separator},
    {EK::Separator},
    {EK::Command, platform::ui::kIdFileClose, "Fermer le document actif(Alt+X)", 9},
    {EK::Command, kIdCloseAllDocuments, "Fermer tous les documents", 15},
    {EK::Separator},
    {EK::Separator},
    {EK::SubItems, viewcmd::kPrint, "Imprimer(Ctrl+P)", 6, -1, 0, "Commandes d'impression"},
    {EK::SubItem, viewcmd::kPrintDirect, "Impression rapide", 7},
    {EK::SubItem, viewcmd::kPrintPreview, "Aperçu avant impression", 8},
    {EK::SubItem, kIdPrintSetup, "Configuration de l'impression", 11},
    {EK::Separator},
    {EK::Separator},
    {EK::SubItems, viewcmd::kOpenProject, "Gerer les projets ", 10, -1, 0, "Projets ( *.cm )"},
    {EK::SubItem, viewcmd::kOpenProject, "Ouvrir le projet ( *.cm )", 1},
    {EK::SubItem, viewcmd::kSaveProject, "Enregistrer le projet ( *.cm )", 2},
    {EK::Separator},
    {EK::Command, kIdCheckForUpdate, "Mise à jour du logiciel", -1, -1, 3023},
    {EK::Separator},
    {EK::Command, viewcmd::kUserManual, "Aide", -1, -1, 3021},
};

QIcon MenuEntryIcon(const MenuEntry& entry) {
    if (entry.icon) return platform::ui::IconById(entry.icon);
    if (entry.extraImage >= 0) return platform::ui::ImageListById(kMenuExtraImages).At(entry.extraImage);
    return platform::ui::ImageListById(kMenuLargeImages).At(entry.image);
}

void CreateApplicationMenu(Ribbon& ribbon) {
    platform::ui::ApplicationMenu* menu =
        ribbon.SetApplicationButton(7210, QStringLiteral("Menu Principal"),
                                    QStringLiteral("Cliquez ici pour ouvrir, enregistrer, imprimer vos documents"));
    const std::size_t count = std::size(kApplicationMenu);
    for (std::size_t i = 0; i < count; ++i) {
        const MenuEntry& entry = kApplicationMenu[i];
        switch (entry.kind) {
        case EK::Separator:
            menu->AddSeparator();
            break;
        case EK::Command:
            menu->AddCommand(entry.id, QString::fromUtf8(entry.text), MenuEntryIcon(entry));
            break;
        case EK::SubItems: {
            std::vector<platform::ui::RibbonSubItem> items;
            for (std::size_t j = i + 1; j < count && kApplicationMenu[j].kind == EK::SubItem; ++j)
                items.push_back({kApplicationMenu[j].id, QString::fromUtf8(kApplicationMenu[j].text), QString()});
            menu->AddCommandWithSubItems(entry.id, QString::fromUtf8(entry.text), MenuEntryIcon(entry),
                                         QString::fromUtf8(entry.label), items);
            i += items.size();
            break;
        }
        case EK::SubItem:
            break;
        }
    }
    menu->AddBottomCommand(kIdAppExit, QStringLiteral("Quitter l'application (Alt+Q)"),
                           platform::ui::ImageListById(kMenuSmallImages).At(15));
}

// ---- the tab row ----

void AddTabRowElements(Ribbon& ribbon) {
    platform::ui::RibbonPanel* row = ribbon.TabRow();
    RibbonElement* page = row->AddColourButton(kIdPageColourButton, QStringLiteral("Couleur Page"));
    page->Widget()->setToolTip(QStringLiteral("Couleur de fond de la page"));
    row->AddLabel(QStringLiteral("   "));
    row->AddIconButton(kIdOcrTabRow, QString(), 7205, false)
        ->Button()
        ->setToolTip(QString::fromUtf8("OCR - Reconnaissance de caractères"));
    row->AddLabel(QStringLiteral("   "));
    row->AddIconButton(kIdResetFormattingButton, QString(), 2275, false)
        ->Button()
        ->setToolTip(QStringLiteral("( Efface la mise en forme du texte (Alt+Z)"));
    row->AddLabel(QString());
    row->AddSeparator();
    row->AddIconButton(kIdApplyProfile, QString(), 2274, false)
        ->Button()
        ->setToolTip(QString::fromUtf8("Applique le profil de formatage sélectionné"));
    const QStringList items{QStringLiteral("   "), QString::fromUtf8("Créer/Modifier les profils"),
                            QString(9, QChar(0x2014)), QString::fromUtf8("Appliquer un profil élève ->"),
                            QStringLiteral("............................")};
    RibbonElement* profiles = row->AddCombo(kIdProfileCombo, false, 130, QString(), items, 3);
    profiles->Combo()->setMaxVisibleItems(500 / std::max(1, profiles->Combo()->fontMetrics().height() + 4));
    profiles->Combo()->setToolTip(QString::fromUtf8("Créer et appliquer des profils de formatage de texte"));
    row->AddCheckBox(kIdAutoProfileCheck, QStringLiteral("AUTO"))
        ->CheckBox()
        ->setToolTip(QString::fromUtf8("Applique en temps réel ( pendant la saisie clavier ou lors de la "
                                       "reconnaissance vocale ) le profil de formatage sélectionné"));
    row->AddSeparator();
    row->AddLabel(QStringLiteral("    "));
    row->AddIconButton(viewcmd::kUserManual, QStringLiteral("Aide"), 7199, false);
    row->AddLabel(QString());
    RibbonElement* style = row->AddMenuButton(0, QStringLiteral("Style"), -1, -1, kMenuLooks);
    style->Button()->setToolTip(QStringLiteral("<b>Modifier le style</b><br>Choisir un style Office"));
    style->Button()->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// ---- the status bar ----

// The address of the status-bar link: a setting, since the maker's download page may move.
constexpr const char* kLinkSection = "Liens";
constexpr const char* kLinkEntry = "Telechargement";
constexpr const char* kDefaultDownloadPage = "https://tellaro.example/telechargement";

// The status-bar elements, left to right, then the zoom pane and slider at the right end.
platform::ui::StatusBar* AddStatusElements(CMainFrame& frame) {
    auto* bar = new platform::ui::StatusBar(&frame);
    // Each element with the name the status bar's customisation menu gives it.
    bar->SetElementName(bar->AddLabel(0, QStringLiteral("   ")), QStringLiteral("    "));
    bar->SetElementName(
        bar->AddLink(kIdRibbonLink, QString::fromUtf8("Téléchargement"), QString::fromStdString(DownloadPageAddress())),
        QStringLiteral("Visiter le site Brevantis"));
    bar->SetElementName(bar->AddLabel(0, QStringLiteral("   ")), QStringLiteral("    "));
    bar->AddSeparator();
    bar->SetElementName(bar->AddLabel(0, QStringLiteral("   ")), QStringLiteral("    "));
    bar->SetElementName(bar->AddLabel(0, QStringLiteral(" ")), QStringLiteral(" "));
    bar->AddProgressBar(kIdProgressBar, 250, 27, 0, 100);
    bar->AddButton(kIdStopTreatment, QStringLiteral(" STOP "), QString::fromUtf8("Arrêt du traitement"));
    bar->AddLabel(kIdStatusLabel, QString());
    bar->SetElementName(bar->AddPane(kIdZoomPane, QStringLiteral("100%"), QStringLiteral("1000%")),
                        QStringLiteral("Zoom"));
    bar->SetElementName(bar->AddSlider(kIdZoomSlider, 100, 0, 200, 100, true)->parentWidget(),
                        QStringLiteral("Zoom Slider"));
    bar->SetBeforeCommand([&frame, bar](int id) {
        if (id == kIdZoomSlider) frame.Ribbon().SetText(kIdZoomSlider, std::to_string(bar->SliderPos(kIdZoomSlider)));
    });
    bar->AttachTo(&frame);
    return bar;
}

// ---- panes and keys ----

// The profile pane and the quick-access pane share the right side, the profile pane in front.
void AddPanes(CMainFrame& frame) {
    auto* profiles = new CWorkspaceBar(&frame);
    frame.addDockWidget(Qt::RightDockWidgetArea, profiles);
    auto* tasks = new CTaskPane(frame);
    frame.addDockWidget(Qt::RightDockWidgetArea, tasks);
    frame.tabifyDockWidget(profiles, tasks);
    profiles->raise();
    RebuildProfileTree();
}

// The keys the menus' texts promise, and the editor's usual formatting keys.
struct Accelerator {
    const char* keys;
    int id;
};
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+N", platform::ui::kIdFileNew},
    {"Ctrl+O", platform::ui::kIdFileOpen},
    {"Ctrl+S", viewcmd::kSave},
    {"Ctrl+P", viewcmd::kPrint},
    {"Alt+X", platform::ui::kIdFileClose},
    {"Alt+Q", kIdAppExit},
    {"Ctrl+Q", kIdAppExit},
    {"Alt+Z", kIdResetFormattingButton},
    {"Alt+S", kIdSyllables},
    {"Alt+V", kIdConsonantsVowels},
    {"Ctrl+B", viewcmd::kBold},
    {"Ctrl+I", viewcmd::kItalic},
    {"Ctrl+U", viewcmd::kUnderline},
    {"Ctrl+L", viewcmd::kAlignLeft},
    {"Ctrl+E", viewcmd::kAlignCentre},
    {"Ctrl+R", viewcmd::kAlignRight},
    {"Ctrl+J", viewcmd::kJustify},
    {"Alt+P", kIdApplyProfile},
};

void AddAccelerators(CMainFrame& frame) {
    for (const Accelerator& accelerator : kAccelerators)
        frame.AddAccelerator(QKeySequence(QString::fromLatin1(accelerator.keys)), accelerator.id);
    // The editor's zoom steps (22847 enlarge, 22848 reduce): Ctrl with plus or minus, of the main keys or the
    // keypad; the reading bar's zoom buttons send the keypad ones.
    const std::pair<Qt::Key, int> zoomKeys[] = {{Qt::Key_Plus, viewcmd::kEnlargeText},
                                                {Qt::Key_Equal, viewcmd::kEnlargeText},
                                                {Qt::Key_Minus, viewcmd::kReduceText}};
    for (const auto& [key, id] : zoomKeys) {
        frame.AddAccelerator(QKeySequence(int(Qt::CTRL) | int(key)), id);
        frame.AddAccelerator(QKeySequence(int(Qt::CTRL) | int(Qt::KeypadModifier) | int(key)), id);
    }
    // The editor's font dialog for the selection (22774).
    frame.AddAccelerator(QKeySequence(QStringLiteral("Ctrl+D")), viewcmd::kChooseFont);
}

// Brings the ribbon's combos and colour buttons to what the editor wrote into the frame's ribbon state; it runs
// with the frame's command update, after each command and when the event loop is idle.
class RibbonStateFollower : public QObject, public platform::ui::CommandElement {
public:
    RibbonStateFollower(CMainFrame& frame, Ribbon& ribbon) : QObject(&ribbon), m_frame(frame), m_ribbon(ribbon) {}
    int CommandId() const override { return viewcmd::kFontName; }
    void ApplyCommandState(const platform::ui::CommandUI& /*ui*/) override {
        const RibbonControls& controls = m_frame.Ribbon();
        for (int id : kFollowedCombos)
            // Those made so far: a category filled later is brought to the state when it is filled.
            for (RibbonElement* element : m_ribbon.MadeElements(id)) {
                QComboBox* combo = element->Combo();
                // A combo the user is typing in or choosing from keeps what the user does.
                if (!combo || combo->hasFocus() || (combo->lineEdit() && combo->lineEdit()->hasFocus()) ||
                    combo->view()->isVisible())
                    continue;
                const int selection = controls.Selection(id);
                const QString text = platform::FromCp1252(controls.Text(id));
                // The state's selection counts when it names the same item (the font list is the ribbon's own).
                int index = selection >= 0 && selection < combo->count() && combo->itemText(selection) == text
                                ? selection
                                : combo->findText(text);
                if (text.isEmpty() && selection >= 0 && selection < combo->count()) index = selection;
                if (index >= 0) {
                    if (combo->currentIndex() != index || combo->currentText() != combo->itemText(index))
                        element->SetCurSel(index);
                } else if (combo->isEditable() && !text.isEmpty() && combo->currentText() != text) {
                    const QSignalBlocker block(combo);
                    combo->setEditText(text);
                }
            }
        FollowStatusAndQuickAccess();
    }

private:
    // The progress of the running treatment (the frame's timer 245 keeps it) and the quick-access commands,
    // which the configuration may change.
    void FollowStatusAndQuickAccess() {
        if (auto* bar = qobject_cast<platform::ui::StatusBar*>(m_frame.statusBar());
            bar && bar->Progress(kIdProgressBar) != m_frame.ProgressBarPosition())
            bar->SetProgress(kIdProgressBar, m_frame.ProgressBarPosition());
        if (m_ribbon.QuickAccessCommands() != m_frame.QuickAccessCommands())
            m_ribbon.SetQuickAccessCommands(m_frame.QuickAccessCommands());
    }

    static constexpr int kFollowedCombos[] = {viewcmd::kFontName,    viewcmd::kFontSize,    viewcmd::kLineSpacing,
                                              viewcmd::kCharSpacing, viewcmd::kWordSpacing, kIdFollowModeCombo,
                                              kIdWordPauseCombo,     kIdVoiceCombo,         kIdWorkLocationCombo};
    CMainFrame& m_frame;
    Ribbon& m_ribbon;
};

} // namespace

Ribbon* FrameRibbon(const CMainFrame& frame) {
    return qobject_cast<Ribbon*>(frame.menuWidget());
}

platform::ui::StatusBar* FrameStatusBar(const CMainFrame& frame) {
    return qobject_cast<platform::ui::StatusBar*>(frame.statusBar());
}

std::string DownloadPageAddress() {
    return platform::SettingsStore("Kvx").GetString(kLinkSection, kLinkEntry, kDefaultDownloadPage);
}

Ribbon* InstallMainRibbon(CMainFrame& frame) {
    // The status bar with its elements, then the ribbon as the window's top (there is no menu bar).
    AddStatusElements(frame);
    auto* ribbon = new Ribbon(&frame);
    ribbon->SetPanelImages(kFrameImages);

    CreateApplicationMenu(*ribbon);
    RibbonOptions options;
    options.antidote = g_antidoteFound != 0;
    options.dragon = false; // the outside dictation program does not exist on this system
    BuildRibbonCategories(*ribbon, options);
    AddTabRowElements(*ribbon);
    SetUpColourButtons(*ribbon);
    ShareComboItems(frame, *ribbon, options);

    // Commands go to the frame with the chosen value written first; every element follows the frame's update.
    ribbon->SetBeforeCommand([&frame, ribbon](int id) { WriteChoice(frame, *ribbon, id); });
    ribbon->AttachTo(&frame);
    AddPanes(frame);
    ribbon->SetQuickAccessCommands(frame.QuickAccessCommands());
    frame.RegisterCommandElement(new RibbonStateFollower(frame, *ribbon));
    // A category filled once the window shows takes at once the state its elements would have had (at its tab's
    // click, at a look for one of its commands), unless the fill started within an update (a look from an
    // element's state handler), which must not run another, or is one of the turns after the first paint: those
    // take it at the next idle update, as one filled during the start.
    QObject::connect(ribbon, &Ribbon::categoryFilled, &frame, [&frame, ribbon] {
        if (frame.isVisible() && !frame.UpdatingCommandUI() && !ribbon->FillingNextWaiting())
            frame.UpdateCommandUI();
        else
            frame.RequestIdleUpdate();
    });
    AddAccelerators(frame);
    InstallRibbonCommandHandlers(frame);
    GetTreatmentHooks().setStatusText = [&frame](const std::string& text) {
        if (platform::ui::StatusBar* bar = FrameStatusBar(frame))
            bar->SetPaneText(kIdStatusLabel, platform::FromCp1252(text));
    };
    ribbon->SetActiveCategory(0);
    // The look kept by the profile.
    frame.OnApplicationLook(StoredApplicationLook());
    return ribbon;
}

void InstallRibbonCommandHandlers(CMainFrame& frame) {
    // STOP: the running treatment or profile application stops at its next check; it clears its own guard
    // when it has left its loop, so that no second treatment starts over the first.
    frame.OnCommand(kIdStopTreatment, [] { RequestStopTreatment(); });

    frame.OnCommand(kIdZoomSlider, [&frame] {
        const int position = std::atoi(frame.Ribbon().Text(kIdZoomSlider).c_str());
        if (platform::ui::StatusBar* bar = FrameStatusBar(frame)) {
            bar->SetPaneText(kIdZoomPane, QStringLiteral("%1%").arg(position));
            bar->SetSliderPos(kIdZoomSlider, position);
        }
        // A ratio of 0 is outside what the editor accepts: the view keeps its zoom.
        if (CMorello2View* view = GetActiveEditView(); view && position > 0) view->SetZoom(position, 100);
    });

    auto numbering = [&frame] {
        const Ribbon* ribbon = FrameRibbon(frame);
        const RibbonElement* gallery = ribbon ? ribbon->FindElement(kIdNumberingGallery) : nullptr;
        CMorello2View* view = GetActiveEditView();
        if (!gallery || !view || gallery->LastSelectedItem() < 0) return;
        view->SetNumbering(gallery->LastSelectedItem());
    };
    frame.OnCommand(kIdNumberingGallery, numbering);
    frame.OnCommand(kIdNumberingButton, numbering);

    frame.OnCommand(kIdTextColourCommand, [] {
        if (CMorello2View* view = GetActiveEditView()) OnChooseTextColour(*view);
    });
    frame.OnCommand(kIdBulletsCommand, [] {
        if (CMorello2View* view = GetActiveEditView()) view->OnBullets();
    });

    frame.OnCommand(kIdProfileCombo, [&frame] {
        Ribbon* ribbon = FrameRibbon(frame);
        RibbonElement* combo = ribbon ? ribbon->FindElement(kIdProfileCombo) : nullptr;
        if (!combo || !ProfilesWindow) return;
        const int chosen = combo->CurSel();
        const bool hasProfiles = combo->Combo()->count() > kProfileComboFixedItems;
        if (chosen < kProfileComboFixedItems) {
            if (hasProfiles) combo->SetCurSel(g_currentProfile + kProfileComboFixedItems);
            if (chosen == 0 || chosen == 1 || chosen == 3) {
                ProfilesWindow->showNormal();
                ProfilesWindow->ShowWindow();
            }
            return;
        }
        // A profile: it becomes current in every list and is applied to the whole text at once.
        ProfilesWindow->SelectProfile(chosen - kProfileComboFixedItems);
        ProfilesWindow->ApplyProfile(0, 0);
    });
    // 22990 (Alt+P): the current profile on the text.
    frame.OnCommand(kIdApplyProfile, [] {
        if (ProfilesWindow) ProfilesWindow->ApplyProfile(0, 0);
    });
    // 30060 "AUTO": the profile is applied to each word as it is typed.
    frame.OnCommand(kIdAutoProfileCheck, [&frame] {
        g_liveProfileApply = g_liveProfileApply ? 0 : 1;
        frame.SaveDefaultConfiguration();
    });
    frame.OnUpdateCommand(kIdAutoProfileCheck, [](platform::ui::CommandUI& ui) {
        ui.Enable();
        ui.SetCheck(g_liveProfileApply != 0 ? 1 : 0);
    });
    // 26160 "Profils élèves": the profiles window.
    frame.OnCommand(kIdShowProfiles, [] {
        if (ProfilesWindow) ProfilesWindow->ShowWindow();
    });

    // The status-bar link opens the download page with the desktop's browser.
    frame.OnCommand(kIdRibbonLink, [] { platform::OpenWebAddress(DownloadPageAddress()); });

    // The page view of the menu "Vue A4/Normale" and the page colour of the tab row.
    frame.OnCommand(kIdA4View, [] {
        g_a4PageView = 1;
        if (CMorello2View* view = GetActiveEditView()) view->ApplyPageView();
    });
    frame.OnCommand(kIdNormalView, [] {
        g_a4PageView = 0;
        if (CMorello2View* view = GetActiveEditView()) view->ApplyPageView();
    });
    frame.OnCommand(kIdPageColourButton, [&frame] { frame.OnApplyPageColourToAll(); });
    // The menu buttons' own commands do nothing; their items do the work.
    for (int id : kMaskButtons)
        frame.OnCommand(id, [] {});
    frame.OnCommand(kIdPageViewButton, [] {});
    frame.OnCommand(kIdPageViewButton2, [] {});

    InstallReadingMaskCommands(frame);
    InstallApplicationLookCommands(frame);
    InstallReadingFontCommands(frame);
}
