// The profile panel: its controls built from a template made in code, filled from the current profile's records
// and writing each change back into them.
#include "morello2/adaptation/profile_panel.h"

#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/profiles.h"
#include "morello2/adaptation/settings_windows.h"
#include "platform/system/cp1252.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QScrollArea>
#include <QSpacerItem>

namespace {

using platform::ui::ControlKind;
using platform::ui::ControlTemplate;

// Builds the profile panel from a template made in code and keeps it in step with the current
// profile. Refresh is the way from records to controls: it hides the rows, assigns panel positions
// and calls ShowRow for the font and for each row. The handlers go the other way: RowAt turns a
// panel position into a row index, RowRecord turns that into a record, the new value is stored and
// Save runs. Both ways share the global profile tables and the panelPosition kept in each row, so
// positions must be assigned before rows are shown or edited.
const QStringList kStyles{QStringLiteral("Normal"),
                          QStringLiteral("Gras"),
                          QStringLiteral("Italique"),
                          QString::fromUtf8("Souligné"),
                          QStringLiteral("Gras / Italic"),
                          QString::fromUtf8("Gras / Souligné"),
                          QString::fromUtf8("Italique / Souligné"),
                          QString::fromUtf8("Gras / Italique / Souligné")};

ControlTemplate Control(int id, ControlKind kind, int row, int col, QString text = {}) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.row = row;
    c.col = col;
    c.text = std::move(text);
    return c;
}

// A colour button starts hidden; ShowRow shows just those that the row's mode uses. The palette
// differs between text and highlight colours, the two captions do not.
ControlTemplate ColourControl(int id, int row, int col, bool highlight) {
    ControlTemplate c = Control(id, ControlKind::Colour, row, col);
    c.palette = highlight ? QStringLiteral("highlight") : QStringLiteral("text");
    c.automatic = QStringLiteral("Automatique");
    c.other = QStringLiteral("Plus de couleurs...");
    c.hidden = true;
    return c;
}

// Lays the panel out on one grid. Columns 0 and 1 hold the label, 2 the value list, 4 the text
// flag, 5 to 7 the text colours, 8 the highlight flag and 9 to 11 the highlight colours. The font
// row and the heads use the same columns, which keeps their colours in line with those of the rows
// below.
platform::ui::DialogTemplate PanelTemplate() {
    platform::ui::DialogTemplate t;
    t.id = 817;
    auto add = [&t](ControlTemplate c) { t.controls.push_back(std::move(c)); };
    // The font row.
    add(Control(CDlgScrollable::kDysCaption, ControlKind::Static, 0, 0, QStringLiteral("Polices Dys")));
    add(Control(CDlgScrollable::kOpenDyslexic, ControlKind::Button, 0, 1, QStringLiteral("OpenDyslexic")));
    add(Control(CDlgScrollable::kAccessibleDfA, ControlKind::Button, 0, 2, QStringLiteral("Accessible DfA")));
    add(Control(CDlgScrollable::kAlphas, ControlKind::Button, 0, 3, QStringLiteral("Alphas")));
    ControlTemplate font = Control(CDlgScrollable::kFontCombo, ControlKind::DropList, 1, 0);
    // The list holds the fonts installed on this machine, so a font name kept in a profile may be
    // missing from it; ShowRow and OnDysFont both allow for that.
    font.items = QFontDatabase().families();
    font.colSpan = 2;
    add(font);
    ControlTemplate size = Control(CDlgScrollable::kFontSize, ControlKind::DropList, 1, 2);
    // The record stores the index in this list, not the size: choice 6 is 16 points. Inserting a
    // size before the end would change the meaning of saved profiles.
    for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        size.items << QString::number(points);
    add(size);
    ControlTemplate style = Control(CDlgScrollable::kFontStyle, ControlKind::DropList, 1, 3);
    // The font record keeps the index in kStyles as its value, so the order of the styles is part
    // of the saved data.
    style.items = kStyles;
    add(style);
    add(Control(CDlgScrollable::kFontUseText, ControlKind::Check, 1, 4));
    add(ColourControl(CDlgScrollable::kFontText, 1, 5, false));
    add(Control(CDlgScrollable::kFontUseBack, ControlKind::Check, 1, 8));
    add(ColourControl(CDlgScrollable::kFontBack, 1, 9, true));
    // Column heads and the separator.
    // The column heads: the group captions over the colour columns.
    ControlTemplate textHead =
        Control(CDlgScrollable::kTextHead, ControlKind::Static, 2, 5, QStringLiteral("Couleurs du Texte"));
    textHead.colSpan = 3;
    add(textHead);
    ControlTemplate backHead =
        Control(CDlgScrollable::kBackHead, ControlKind::Static, 2, 9, QStringLiteral("Couleurs du Surlignage"));
    backHead.colSpan = 3;
    add(backHead);
    add(Control(CDlgScrollable::kSeparatorCaption, ControlKind::Static, 2, 0, QString::fromUtf8("Séparateur")));
    ControlTemplate separator = Control(CDlgScrollable::kSeparator, ControlKind::DropList, 2, 1);
    // Here too the record keeps the index: "Non" is 0 and "+" is 2. New separators can only go at
    // the end.
    separator.items =
        QStringList{QStringLiteral("Non"), QStringLiteral("_"), QStringLiteral("+"), QStringLiteral("~"),
                    QStringLiteral("|"),   QStringLiteral("/"), QStringLiteral("."), platform::FromCp1252("\x95")};
    add(separator);
    for (int p = 0; p < CDlgScrollable::kRows; ++p) {
        // Grid rows 0 to 2 are taken by the font controls and the heads, so panel position 0
        // stands on grid row 3.
        const int row = 3 + p;
        ControlTemplate label = Control(CDlgScrollable::kLabel + p, ControlKind::Static, row, 0);
        label.align = QStringLiteral("right");
        label.colSpan = 2;
        add(label);
        add(Control(CDlgScrollable::kValue + p, ControlKind::DropList, row, 2, {}));
        add(Control(CDlgScrollable::kUseText + p, ControlKind::Check, row, 4));
        add(ColourControl(CDlgScrollable::kText1 + p, row, 5, false));
        add(Control(CDlgScrollable::kUseBack + p, ControlKind::Check, row, 8));
        add(ColourControl(CDlgScrollable::kBack1 + p, row, 9, true));
        // Only positions 0 to 4 have a second and third colour; AssignPanelPositions keeps these
        // for the modes from kModeSyllables to kModeLines3. The constructor, HideRows, ShowRow and
        // the handlers repeat this limit of 5 and must change with it.
        if (p < 5) {
            add(ColourControl(CDlgScrollable::kText2 + p, row, 6, false));
            add(ColourControl(CDlgScrollable::kText3 + p, row, 7, false));
            add(ColourControl(CDlgScrollable::kBack2 + p, row, 10, true));
            add(ColourControl(CDlgScrollable::kBack3 + p, row, 11, true));
        }
    }
    return t;
}

// Returns null without a current profile or for a row outside the used ones, so RowAt's -1 can be
// passed in unchecked. The pointer leads into the global table: use it at once, since removing a
// row moves the later ones down and it would then address another row.
AdaptationRecord* RowRecord(int row) {
    const int p = CurrentProfileOrNone();
    if (p < 0 || row < 0 || row >= std::min(g_profileHeaders[p].rowCount, kProfileRowLimit)) return nullptr;
    return &g_profileAdaptations[p][row];
}

AdaptationRecord* FontRecord() {
    const int p = CurrentProfileOrNone();
    return p < 0 ? nullptr : &g_profileFonts[p];
}

// Each handler calls this after it has changed a record. ShowRow and SyncFontFlags do not, so that
// a mere refresh does not write the profiles.
void Save() {
    SaveProfiles(-1, {});
}

} // namespace

// Registers the handlers, creates the controls, then places the panel in a scroll area inside the
// parent's grid. It ends with everything hidden; the rows appear at the first Refresh.
CDlgScrollable::CDlgScrollable(platform::ui::Dialog* parent) : platform::ui::Dialog(PanelTemplate(), nullptr) {
    using platform::ui::Notify;
    // The base class gets no parent, so the flag makes the panel a plain child widget that the
    // scroll area can hold, not a window of its own.
    setWindowFlags(Qt::Widget);
    for (int p = 0; p < kRows; ++p) {
        On(Notify::SelChange, kValue + p, [this, p] { OnValue(p); });
        On(Notify::Clicked, kUseText + p, [this, p] { OnUseFlag(p, true); });
        On(Notify::Clicked, kUseBack + p, [this, p] { OnUseFlag(p, false); });
        for (int base : {kText1, kBack1})
            On(Notify::Clicked, base + p, [this, id = base + p] { OnColour(id); });
        if (p < 5)
            for (int base : {kText2, kText3, kBack2, kBack3})
                On(Notify::Clicked, base + p, [this, id = base + p] { OnColour(id); });
    }
    On(Notify::SelChange, kSeparator, [this] {
        // The separator list is a single control and belongs to the row at position 0, the
        // syllables row. Without such a row RowAt gives -1, RowRecord gives null and nothing is
        // stored.
        if (AdaptationRecord* r = RowRecord(RowAt(0))) {
            // No selection counts as the first item, so a negative index never reaches the record.
            r->separator = std::max(0, CurSel(kSeparator));
            Save();
        }
    });
    On(Notify::SelChange, kFontCombo, [this] { OnFontChange(); });
    On(Notify::SelChange, kFontSize, [this] {
        if (AdaptationRecord* f = FontRecord()) {
            f->fontSizeChoice = std::max(0, CurSel(kFontSize));
            Save();
        }
    });
    On(Notify::SelChange, kFontStyle, [this] {
        if (AdaptationRecord* f = FontRecord()) {
            f->value = std::max(0, CurSel(kFontStyle));
            Save();
        }
    });
    On(Notify::Clicked, kFontUseText, [this] {
        // SyncFontFlags stores both flags and enables or greys the colour buttons, but leaves the
        // saving to its caller.
        SyncFontFlags();
        Save();
    });
    On(Notify::Clicked, kFontUseBack, [this] {
        SyncFontFlags();
        Save();
    });
    On(Notify::Clicked, kFontText, [this] {
        if (AdaptationRecord* f = FontRecord()) {
            f->textColours[0] = ToColorRef(Colour(kFontText));
            Save();
        }
    });
    On(Notify::Clicked, kFontBack, [this] {
        if (AdaptationRecord* f = FontRecord()) {
            f->backColours[0] = ToColorRef(Colour(kFontBack));
            Save();
        }
    });
    for (int id : {kOpenDyslexic, kAccessibleDfA, kAlphas})
        On(Notify::Clicked, id, [this, id] { OnDysFont(id); });
    // The controls and the layout are looked up only below this call, which makes them from the
    // template.
    Create();
    for (int id : {CDlgScrollable::kTextHead, CDlgScrollable::kBackHead})
        if (QWidget* head = Control(id)) head->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_scroll = new QScrollArea(parent);
    // The scroll area takes ownership of the panel here, and the parent window owns the scroll
    // area.
    m_scroll->setWidget(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setMinimumSize(520, 420);
    // Hidden rows take no room: the rows shown stand one under the other.
    if (auto* own = qobject_cast<QGridLayout*>(layout())) {
        own->setVerticalSpacing(2);
        // The room left goes below the last row and right of the last column, not between the rows shown.
        own->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), own->rowCount(), 0);
        // Column 12 is the first free one, as the highlight colours end at column 11.
        own->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 12);
    }
    // Beside the window's two columns, from under its caption to above its "Fermer" button (the last row).
    if (auto* grid = qobject_cast<QGridLayout*>(parent->layout()))
        grid->addWidget(m_scroll, 1, 2, std::max(1, grid->rowCount() - 3), 1);
    HideRows();
    HideHeader();
}

// If two rows share a position, the last one wins. Refresh shows the rows in rising order, so the
// last one is also the one whose values are on screen, and an edit reaches the row the user sees.
int CDlgScrollable::RowAt(int p) const {
    const int profile = CurrentProfileOrNone();
    if (profile < 0) return -1;
    int found = -1;
    for (int r = 0; r < std::min(g_profileHeaders[profile].rowCount, kProfileRowLimit); ++r)
        if (g_profileAdaptations[profile][r].panelPosition == p) found = r;
    return found;
}

// Clears the rows of the profile shown before. Refresh needs this first, because ShowRow shows the
// controls of the rows it is given and leaves the other positions as they are.
void CDlgScrollable::HideRows() {
    ShowControl(kSeparator, false);
    ShowControl(kSeparatorCaption, false);
    // The colour columns' heads stand over colours only: without a row, their empty columns cut them short.
    ShowControl(CDlgScrollable::kTextHead, false);
    ShowControl(CDlgScrollable::kBackHead, false);
    for (int p = 0; p < kRows; ++p) {
        for (int base : {kLabel, kValue, kText1, kUseText, kBack1, kUseBack})
            ShowControl(base + p, false);
        if (p < 5)
            for (int base : {kText2, kText3, kBack2, kBack3})
                ShowControl(base + p, false);
    }
}

void CDlgScrollable::HideHeader() {
    for (int id : {kOpenDyslexic, kAccessibleDfA, kAlphas, kDysCaption, kFontCombo, kFontSize, kFontStyle, kFontUseText,
                   kFontText, kFontUseBack, kFontBack})
        ShowControl(id, false);
}

// Takes the two font flags from the check boxes into the record, so the boxes must already be
// right: Refresh calls it after ShowRow has set them. A colour whose flag is off stays visible but
// greyed.
void CDlgScrollable::SyncFontFlags() {
    AdaptationRecord* f = FontRecord();
    if (!f) return;
    f->useText = IsChecked(kFontUseText) ? 1 : 0;
    f->useBack = IsChecked(kFontUseBack) ? 1 : 0;
    ShowControl(kFontText, true);
    ShowControl(kFontBack, true);
    EnableControl(kFontText, f->useText != 0);
    EnableControl(kFontBack, f->useBack != 0);
}

// Fills and shows one row from its record. Mode 0 is the font row, which has fixed controls and
// ignores the row argument; other modes use the controls at the row's panelPosition, and the mode
// decides the list items, the number of colours and whether the flags appear.
void CDlgScrollable::ShowRow(int mode, int row) {
    if (mode == 0) {
        const AdaptationRecord* f = FontRecord();
        if (!f) return;
        for (int id : {kOpenDyslexic, kAccessibleDfA, kAlphas, kDysCaption, kFontCombo, kFontSize, kFontStyle,
                       kFontUseText, kFontUseBack})
            ShowControl(id, true);
        const int font = FindItem(kFontCombo, platform::FromCp1252(f->fontName));
        // A font that is not installed leaves the selection alone, and the record keeps its name.
        if (font >= 0) SetCurSel(kFontCombo, font);
        SetCurSel(kFontSize, f->fontSizeChoice);
        SetCurSel(kFontStyle, f->value);
        SetCheck(kFontUseText, f->useText != 0);
        SetCheck(kFontUseBack, f->useBack != 0);
        SetColour(kFontText, FromColorRef(f->textColours[0]));
        SetColour(kFontBack, FromColorRef(f->backColours[0]));
        ShowControl(kFontText, true);
        ShowControl(kFontBack, true);
        EnableControl(kFontText, f->useText != 0);
        EnableControl(kFontBack, f->useBack != 0);
        ShowControl(CDlgScrollable::kTextHead, true);
        ShowControl(CDlgScrollable::kBackHead, true);
        return;
    }
    AdaptationRecord* r = RowRecord(row);
    if (!r) return;
    const int p = r->panelPosition;
    if (p < 0 || p >= kRows) return; // a row beyond the panel's 35 rows is applied but not shown
    SetText1252(kLabel + p, r->label);
    ShowControl(kLabel + p, true);
    // A position can hold a different mode after a profile change, so the old items go before the
    // new ones are added.
    ResetContent(kValue + p);
    QStringList items;
    // These defaults fit a row with a style list, both flags and one colour; the cases below
    // change only what differs.
    bool flags = true, combo = true;
    int colours = 1;
    switch (mode) {
    case 1:
    case 2:
        items = QStringList{"1", "2", "3", "4"};
        // These modes offer a choice of number only: without flags the function returns before the
        // colours and heads are shown.
        flags = false;
        break;
    case 3:
        items = QStringList{"1", "2", "3", "4", "5"};
        flags = false;
        break;
    case 4:
        items = QStringList{QStringLiteral("1: Alternance de couleurs"), QStringLiteral("2: Signalisation"),
                            QStringLiteral("3: gras - normal"),          QString::fromUtf8("4: souligné - normal"),
                            QStringLiteral("combinaison 1 & 3"),         QStringLiteral("combinaison 1 & 4"),
                            QStringLiteral("combinaison 3 & 4"),         QStringLiteral("combinaison 1 & 3 & 4")};
        colours = 3;
        ShowControl(kSeparator, true);
        ShowControl(kSeparatorCaption, true);
        SetCurSel(kSeparator, r->separator);
        break;
    case 5:
    case 6:
        items = kStyles;
        colours = 2;
        break;
    case 7:
        items = QStringList{QStringLiteral("Normal"), QString::fromUtf8("Souligné")};
        // This list has two items, while a value from the eight styles may go up to 7. Such a
        // value falls back to "Normal", otherwise the selection would lie outside the list.
        if (r->value > 1) r->value = 0;
        colours = 2;
        break;
    case 8:
        // This mode has colours but nothing to choose, so its list stays empty and hidden.
        combo = false;
        colours = 3;
        break;
    default:
        items = kStyles;
        break;
    }
    for (const QString& item : items)
        AddItem(kValue + p, item);
    if (combo) SetCurSel(kValue + p, r->value);
    ShowControl(kValue + p, combo);
    ShowControl(kUseText + p, flags);
    ShowControl(kUseBack + p, flags);
    SetCheck(kUseText + p, flags && r->useText);
    SetCheck(kUseBack + p, flags && r->useBack);
    if (!flags) return;
    ShowControl(CDlgScrollable::kTextHead, true);
    ShowControl(CDlgScrollable::kBackHead, true);
    const int textIds[3] = {kText1 + p, kText2 + p, kText3 + p};
    const int backIds[3] = {kBack1 + p, kBack2 + p, kBack3 + p};
    // From position 5 on only the first colour has a button, so the loop stops after it whatever
    // the mode. A syllables row at position 0 runs through all three.
    for (int k = 0; k < colours && (k == 0 || p < 5); ++k) {
        SetColour(textIds[k], FromColorRef(r->textColours[k]));
        SetColour(backIds[k], FromColorRef(r->backColours[k]));
        ShowControl(textIds[k], true);
        ShowControl(backIds[k], true);
        EnableControl(textIds[k], r->useText != 0);
        EnableControl(backIds[k], r->useBack != 0);
    }
}

// Rebuilds the whole panel from the current profile; with none, it stays empty.
void CDlgScrollable::Refresh() {
    HideRows();
    HideHeader();
    const int p = CurrentProfileOrNone();
    if (p < 0) return;
    // ShowRow reads panelPosition, so the positions must be up to date before the first row is
    // shown.
    AssignPanelPositions(p);
    if (g_profileHeaders[p].applyFont) {
        ShowRow(0, 0);
        SyncFontFlags();
    }
    for (int r = 0; r < std::min(g_profileHeaders[p].rowCount, kProfileRowLimit); ++r)
        ShowRow(g_profileAdaptations[p][r].mode, r);
}

void CDlgScrollable::OnValue(int p) {
    AdaptationRecord* r = RowRecord(RowAt(p));
    if (!r) return;
    r->value = std::max(0, CurSel(kValue + p));
    Save();
}

// Stores one flag of the row and enables or greys the colours that go with it; text chooses
// between the text and the highlight side.
void CDlgScrollable::OnUseFlag(int p, bool text) {
    AdaptationRecord* r = RowRecord(RowAt(p));
    if (!r) return;
    const bool on = IsChecked((text ? kUseText : kUseBack) + p);
    (text ? r->useText : r->useBack) = on ? 1 : 0;
    const int first = text ? kText1 : kBack1, second = text ? kText2 : kBack2, third = text ? kText3 : kBack3;
    EnableControl(first + p, on);
    if (p < 5) {
        EnableControl(second + p, on);
        // The third colour exists for syllables and three-colour lines only.
        if (!on || p == 0 || p == 4) EnableControl(third + p, on);
    }
    Save();
}

// Finds from the button's id which row and which colour it stands for. Id 3102 is 402 above
// kText1, too far for 35 rows, but 2 above kText2: the second text colour of the row at position
// 2. This works only while the id ranges of the bases do not overlap.
void CDlgScrollable::OnColour(int id) {
    struct Series {
        int base;
        bool text;
        int slot;
    };
    static constexpr Series kSeries[] = {{kText1, true, 0},  {kText2, true, 1},  {kText3, true, 2},
                                         {kBack1, false, 0}, {kBack2, false, 1}, {kBack3, false, 2}};
    for (const Series& s : kSeries) {
        const int p = id - s.base;
        // The first colours cover all the positions, the second and third only the first five.
        if (p < 0 || p >= (s.slot == 0 ? kRows : 5)) continue;
        AdaptationRecord* r = RowRecord(RowAt(p));
        if (!r) return;
        (s.text ? r->textColours : r->backColours)[s.slot] = ToColorRef(Colour(id));
        Save();
        return;
    }
}

void CDlgScrollable::OnFontChange() {
    AdaptationRecord* f = FontRecord();
    if (!f) return;
    const int chosen = CurSel(kFontCombo);
    if (chosen < 0) return; // no font chosen: the record keeps its font
    f->fontName = platform::ToCp1252(ItemText(kFontCombo, chosen));
    Save();
}

// The three buttons are shortcuts for a choice in the font list. If the font is not installed the
// selection stays as it was, and OnFontChange stores that one.
void CDlgScrollable::OnDysFont(int id) {
    const char* name = id == kOpenDyslexic ? "OpenDyslexic" : id == kAccessibleDfA ? "Accessible DfA" : "Alphas";
    const int index = FindItem(kFontCombo, QString::fromLatin1(name));
    if (index >= 0) SetCurSel(kFontCombo, index);
    OnFontChange();
}
