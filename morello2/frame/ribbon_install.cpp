// The frame's ribbon in place: its host above the tool bars, the status-bar elements, the commands sent to the
// frame with the chosen values, and the handlers of the commands that live only in the ribbon.
#include "morello2/frame/ribbon_builders.h"

#include "morello2/adaptation/settings_windows.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/adaptation/view_treatments.h"
#include "morello2/app/app_globals.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/frame_state.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/cp1252.h"
#include "platform/ui/controls.h"
#include "platform/ui/ribbon.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using platform::ui::Ribbon;
using platform::ui::RibbonElement;
using platform::ui::RibbonElementKind;

const QString kRibbonName = QStringLiteral("morello2Ribbon");
const QString kZoomPaneName = QStringLiteral("zoomPane");

// The five fixed items of the profile combo before the profiles.
constexpr int kProfileComboFixedItems = 5;

platform::ColorRef ToColorRef(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// The colour buttons: automatic entry, automatic colour, initial colour, columns and colour box.
struct ColourButtonSetup {
    int id;
    QColor automatic;
    QColor initial;
    int columns;
    QSize box;
};

const ColourButtonSetup kColourButtons[] = {
    {kIdTextColourButton, QColor(255, 255, 255), QColor(0, 0, 0), 10, QSize(24, 24)},
    {kIdHighlightButton, QColor(0, 0, 0), QColor(255, 255, 255), 10, QSize(24, 24)},
    {kIdTextColourButton2, QColor(255, 255, 255), QColor(255, 255, 255), 4, QSize(17, 15)},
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
            button->EnableAutomatic(QStringLiteral("&Automatique"), setup.automatic);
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
constexpr int kStateCombos[] = {kIdLineSpacingCombo, 31100, kIdCharSpacingCombo, kIdFollowModeCombo, kIdWordPauseCombo,
                                kIdWorkLocationCombo};

void ShareComboItems(CMainFrame& frame, const Ribbon& ribbon) {
    RibbonControls& controls = frame.Ribbon();
    for (int id : kStateCombos) {
        RibbonElement* element = ribbon.FindElement(id);
        if (!element || !element->Combo()) continue;
        std::vector<std::string> items;
        for (int i = 0; i < element->Combo()->count(); ++i)
            items.push_back(platform::ToCp1252(element->Combo()->itemText(i)));
        const int selection = controls.Selection(id);
        controls.SetItems(id, items);
        controls.SetSelection(id, selection >= 0 && selection < int(items.size()) ? selection : 0);
        element->SetCurSel(controls.Selection(id));
    }
    // The voice combo shows the voice list of the synthesis settings, with its current entry.
    if (RibbonElement* voices = ribbon.FindElement(kIdVoiceCombo); voices && voices->Combo()) {
        for (const std::string& item : controls.Items(kIdVoiceCombo))
            voices->Combo()->addItem(platform::FromCp1252(item));
        voices->SetCurSel(controls.Selection(kIdVoiceCombo));
        if (QLineEdit* edit = voices->Combo()->lineEdit()) edit->setCursorPosition(0); // the start of the name
    }
}

// The profile combo at the right end of the tab row.
void AddProfileCombo(Ribbon& ribbon) {
    const QStringList items{QStringLiteral("   "), QString::fromUtf8("Créer/Modifier les profils"),
                            QString(9, QChar(0x2014)), QString::fromUtf8("Appliquer un profil élève ->"),
                            QStringLiteral("............................")};
    ribbon.TabRow()->AddCombo(kIdProfileCombo, false, 190, QString(), items, 0);
}

// The status-bar elements that the ribbon's commands serve: STOP, the zoom slider and its pane.
void AddStatusElements(CMainFrame& frame) {
    QStatusBar* bar = frame.statusBar();
    auto* stop = new QToolButton(bar);
    stop->setObjectName(QStringLiteral("stopTreatment"));
    stop->setText(QStringLiteral(" STOP "));
    stop->setToolTip(QString::fromUtf8("Arrêt du traitement"));
    QObject::connect(stop, &QToolButton::clicked, &frame, [&frame] { frame.SendCommand(kIdStopTreatment); });
    bar->addPermanentWidget(stop);
    auto* pane = new QLabel(QStringLiteral("100%"), bar);
    pane->setObjectName(kZoomPaneName);
    pane->setMinimumWidth(40);
    pane->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addPermanentWidget(pane);
    auto* zoom = new QSlider(Qt::Horizontal, bar);
    zoom->setObjectName(QStringLiteral("zoomSlider"));
    zoom->setRange(0, 200);
    zoom->setValue(100);
    zoom->setFixedWidth(120);
    QObject::connect(zoom, &QSlider::valueChanged, &frame, [&frame](int position) {
        frame.Ribbon().SetText(kIdZoomSlider, std::to_string(position));
        frame.SendCommand(kIdZoomSlider);
    });
    bar->addPermanentWidget(zoom);
}

// Brings the ribbon's combos and colour buttons to what the editor wrote into the frame's ribbon state; it runs
// with the frame's command update, after each command and when the event loop is idle.
class RibbonStateFollower : public QObject, public platform::ui::CommandElement {
public:
    RibbonStateFollower(CMainFrame& frame, Ribbon& ribbon) : QObject(&ribbon), m_frame(frame), m_ribbon(ribbon) {}
    int CommandId() const override { return kIdFontNameCombo; }
    void ApplyCommandState(const platform::ui::CommandUI& /*ui*/) override {
        const RibbonControls& controls = m_frame.Ribbon();
        for (int id : kFollowedCombos)
            for (RibbonElement* element : m_ribbon.FindElements(id)) {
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
    }

private:
    static constexpr int kFollowedCombos[] = {kIdFontNameCombo,    kIdFontSizeCombo,    kIdLineSpacingCombo,
                                              kIdCharSpacingCombo, kIdFollowModeCombo,  kIdWordPauseCombo,
                                              kIdVoiceCombo,       kIdWorkLocationCombo};
    CMainFrame& m_frame;
    Ribbon& m_ribbon;
};

} // namespace

Ribbon* FrameRibbon(const CMainFrame& frame) {
    return frame.findChild<Ribbon*>(kRibbonName);
}

Ribbon* InstallMainRibbon(CMainFrame& frame) {
    // The ribbon sits in a fixed tool bar of its own above the others, so that the frame's menu bar stays.
    auto* host = new QToolBar(QStringLiteral("Ruban"), &frame);
    host->setObjectName(QStringLiteral("ribbonHost"));
    host->setMovable(false);
    host->setFloatable(false);
    host->toggleViewAction()->setVisible(false);
    host->setContextMenuPolicy(Qt::PreventContextMenu);
    host->setStyleSheet(QStringLiteral("QToolBar#ribbonHost { border: 0; padding: 0; spacing: 0; }"));
    auto* ribbon = new Ribbon(host);
    ribbon->setObjectName(kRibbonName);
    host->addWidget(ribbon);
    frame.addToolBar(Qt::TopToolBarArea, host);
    frame.addToolBarBreak(Qt::TopToolBarArea);

    RibbonOptions options;
    options.antidote = g_antidoteFound != 0;
    options.dragon = false; // the outside dictation program does not exist on this system
    BuildRibbonCategories(*ribbon, options);
    SetUpColourButtons(*ribbon);
    AddProfileCombo(*ribbon);
    ShareComboItems(frame, *ribbon);

    // Commands go to the frame with the chosen value written first; every element follows the frame's update.
    ribbon->SetCommandSink([&frame, ribbon](int id) {
        WriteChoice(frame, *ribbon, id);
        frame.SendCommand(id);
    });
    ribbon->SetQuickAccessCommands(frame.QuickAccessCommands());
    for (const auto& element : ribbon->Elements())
        frame.RegisterCommandElement(element.get());
    frame.RegisterCommandElement(new RibbonStateFollower(frame, *ribbon));

    AddStatusElements(frame);
    InstallRibbonCommandHandlers(frame);
    ribbon->SetActiveCategory(0);
    return ribbon;
}

void InstallRibbonCommandHandlers(CMainFrame& frame) {
    // STOP: the running treatment or profile application stops at its next check; it clears its own guard
    // when it has left its loop, so that no second treatment starts over the first.
    frame.OnCommand(kIdStopTreatment, [] { RequestStopTreatment(); });

    frame.OnCommand(kIdZoomSlider, [&frame] {
        const int position = std::atoi(frame.Ribbon().Text(kIdZoomSlider).c_str());
        if (auto* pane = frame.findChild<QLabel*>(kZoomPaneName)) pane->setText(QStringLiteral("%1%").arg(position));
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
                ProfilesWindow->raise();
                ProfilesWindow->activateWindow();
            }
            return;
        }
        g_currentProfile = chosen - kProfileComboFixedItems;
        combo->SetCurSel(g_currentProfile + kProfileComboFixedItems);
    });
}
