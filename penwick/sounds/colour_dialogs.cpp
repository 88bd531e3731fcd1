// The colouring settings window and the complex-sound choice, and the view's layout options of its text.
#include "penwick/sounds/colour_dialogs.h"

#include "penwick/app/penwick_view.h"
#include "penwick/sounds/colouring.h"
#include "platform/ui/dialog_service.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace penwick {

namespace {

// One row ties a colour button to the field that shows its colour and to its place in the
// configuration's syllable colours, so a click needs only the button's id.
struct ColourButton {
    int button;
    int edit;
    int slot; // index in the syllable colours: text 0 1 2, highlight 3 4 5
    const char* caption;
};

using Ids = ColouringSettingsIds;
// The order matters: the constructor takes entry g * 3 + i, so the first three rows fill the
// Foreground group and the last three the Background group. For g = 1 and i = 2 it takes entry 5,
// whose slot is also 5.
constexpr ColourButton kColourButtons[] = {
    {Ids::kText1, Ids::kText1Edit, 0, "Syllabe1"},
    {Ids::kText2, Ids::kText2Edit, 1, "Syllabe2"},
    {Ids::kText3, Ids::kText3Edit, 2, "Color3"},
    {Ids::kHighlight1, Ids::kHighlight1Edit, 3, "Syllabe1"},
    {Ids::kHighlight2, Ids::kHighlight2Edit, 4, "Syllabe2"},
    {Ids::kHighlight3, Ids::kHighlight3Edit, 5, "Color3"},
};

// An id that is not in the table gives null, which both callers test before using the row.
const ColourButton* FindButton(int button) {
    for (const ColourButton& b : kColourButtons)
        if (b.button == button) return &b;
    return nullptr;
}

// Red is in the low byte, then green, then blue: 0xFF8000 gives red 0, green 128 and blue 255.
QColor ToQColor(platform::ColorRef c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The colour is painted as the field's background; the field holds no text.
void ShowColourIn(QLineEdit* edit, platform::ColorRef colour) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ToQColor(colour));
    edit->setPalette(palette);
}

// The sound boxes: slot (sound number) and caption; the box of sound n is SoundChoiceIds::kSoundBoxes[n - 1].
struct SoundBoxEntry {
    int sound;
    const char* caption;
};

// The sound number, not the row's position, indexes m_boxes. Refresh and the two select-all
// handlers go through m_boxes from 1 to kComplexSoundCount, so each number in that range needs a
// row here.
constexpr SoundBoxEntry kSoundRows[] = {
    {1, "an"},          {2, "on"},         {3, "eu"},      {4, "gn"},     {5, "un"},    {6, "oi"},     {7, "ou"},
    {8, "ch"},          {9, "au"},         {10, "ui"},     {11, "ei"},    {12, "ph"},   {13, "en"},    {14, "eau"},
    {15, "er (term.)"}, {16, "ai"},        {17, "eur"},    {18, "in"},    {19, "ain"},  {20, "ein"},   {21, "eil"},
    {22, "eille"},      {23, "euil"},      {24, "euille"}, {25, "ail"},   {26, "ille"}, {27, "aille"}, {28, "ouille"},
    {29, "et (term.)"}, {30, "ez(term.)"}, {31, "ien"},    {32, "ienne"}, {33, "gu"},   {34, "tion"},
};

} // namespace

CConfig::CConfig(CMorello2View& view, QWidget* parent) : QDialog(parent), m_view(view) {
    setObjectName(QStringLiteral("dialog103"));
    setWindowTitle(QStringLiteral("configuration"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    for (int g = 0; g < 2; ++g) {
        auto* group = new QGroupBox(g == 0 ? QStringLiteral("Foreground") : QStringLiteral("Background"), this);
        auto* grid = new QGridLayout(group);
        for (int i = 0; i < 3; ++i) {
            const ColourButton& b = kColourButtons[g * 3 + i];
            auto* button = new QPushButton(QString::fromUtf8(b.caption), group);
            button->setObjectName(QStringLiteral("button%1").arg(b.button));
            auto* edit = new QLineEdit(group);
            edit->setObjectName(QStringLiteral("edit%1").arg(b.edit));
            // The field is a colour sample only: it takes no typing, and the Tab key passes over
            // it.
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            edit->setMaximumWidth(60);
            grid->addWidget(button, i, 0);
            grid->addWidget(edit, i, 1);
            // The handler runs long after this loop, so it carries its own copy of the id.
            const int id = b.button;
            connect(button, &QPushButton::clicked, this, [this, id] { OnChooseColour(id); });
        }
        groups->addWidget(group);
    }
    const std::pair<int, const char*> boxes[] = {{kDoubleLineSpacing, "double interligne"},
                                                 {kDoubleSpaces, "double espace"},
                                                 {kLineNumbering, "Numerotation des lignes"}};
    for (const auto& [id, text] : boxes) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setObjectName(QStringLiteral("check%1").arg(id));
        layout->addWidget(box);
        // A plain copy, because a lambda could not capture a structured binding before C++20.
        const int boxId = id;
        connect(box, &QCheckBox::toggled, this, [this, boxId](bool on) {
            // setChecked in Refresh also emits toggled. Without this test, showing an option that
            // is already on would apply it again, and SetDoubleSpaces would turn each pair of
            // blanks into four.
            if (m_refreshing) return;
            if (boxId == kDoubleLineSpacing)
                m_view.SetDoubleLineSpacing(on ? 1 : 0);
            else if (boxId == kDoubleSpaces)
                m_view.SetDoubleSpaces(on ? 1 : 0);
            else
                m_view.SetLineNumbering(on ? 1 : 0);
        });
    }
    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("button1"));
    close->setDefault(true);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Closing only hides the window, so ShowColourSettings finds the same one next time.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    // This comes last because Refresh finds the fields and boxes by object name, so they must
    // exist by then.
    Refresh();
}

QCheckBox* CConfig::Box(int id) const {
    return findChild<QCheckBox*>(QStringLiteral("check%1").arg(id));
}

QLineEdit* CConfig::ColourEdit(int button) const {
    const ColourButton* b = FindButton(button);
    return b ? findChild<QLineEdit*>(QStringLiteral("edit%1").arg(b->edit)) : nullptr;
}

// Brings the window in line with the configuration and g_layoutOptions. The flag is up while the
// boxes are set, so the text is not touched.
void CConfig::Refresh() {
    m_refreshing = true;
    for (const ColourButton& b : kColourButtons)
        ShowColourIn(ColourEdit(b.button), m_view.m_configuration.syllableColours[b.slot]);
    Box(kDoubleLineSpacing)->setChecked(g_layoutOptions.doubleLineSpacing != 0);
    Box(kDoubleSpaces)->setChecked(g_layoutOptions.doubleSpaces != 0);
    Box(kLineNumbering)->setChecked(g_layoutOptions.lineNumbering != 0);
    m_refreshing = false;
}

// Stores the chosen colour in the button's slot and repaints its sample. A cancelled choice leaves
// both as they were, and text already coloured is not recoloured here.
void CConfig::OnChooseColour(int button) {
    const ColourButton* b = FindButton(button);
    if (!b) return;
    const auto colour = platform::ui::ChooseColour(QColor(0, 0, 0));
    if (!colour) return;
    m_view.m_configuration.syllableColours[b->slot] = platform::Rgb(colour->red(), colour->green(), colour->blue());
    ShowColourIn(ColourEdit(button), m_view.m_configuration.syllableColours[b->slot]);
    showNormal();
    raise();
}

// The window keeps no choice of its own: each box writes straight into g_complexSoundChoice, and
// Refresh reads it back.
DialogSP::DialogSP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog104"));
    setWindowTitle(QStringLiteral("Selection des sons complexes"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(10);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int i = 0;
    for (const SoundBoxEntry& s : kSoundRows) {
        auto* box = new QCheckBox(QString::fromUtf8(s.caption), this);
        box->setObjectName(QStringLiteral("check%1").arg(SoundChoiceIds::kSoundBoxes[s.sound - 1]));
        // The boxes run down the columns, nine to a column: the eleventh, i = 10, lands in row 1,
        // column 1.
        grid->addWidget(box, i % 9, i / 9);
        m_boxes[s.sound] = box;
        const int sound = s.sound;
        connect(box, &QCheckBox::toggled, this, [this, sound](bool on) {
            if (!m_refreshing) g_complexSoundChoice[sound] = on ? 1 : 0;
        });
        ++i;
    }
    auto* all = new QCheckBox(QStringLiteral("Selectionner tout"), this);
    all->setObjectName(QStringLiteral("check%1").arg(kSelectAll));
    auto* none = new QCheckBox(QStringLiteral("Deselectionner tout"), this);
    none->setObjectName(QStringLiteral("check%1").arg(kDeselectAll));
    auto* row = new QHBoxLayout;
    row->addWidget(all);
    row->addWidget(none);
    layout->addLayout(row);
    // The clicked signal is used, not toggled, because setChecked does not emit it: the handlers
    // can clear their own box without being called again.
    connect(all, &QCheckBox::clicked, this, &DialogSP::OnSelectAll);
    connect(none, &QCheckBox::clicked, this, &DialogSP::OnDeselectAll);
    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("button1"));
    close->setDefault(true);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    Refresh();
}

QCheckBox* DialogSP::Box(int id) const {
    return findChild<QCheckBox*>(QStringLiteral("check%1").arg(id));
}

void DialogSP::Refresh() {
    m_refreshing = true;
    for (int j = 1; j <= kComplexSoundCount; ++j)
        m_boxes[j]->setChecked(g_complexSoundChoice[j] != 0);
    m_refreshing = false;
}

// The choices are stored by the boxes' own toggled handlers, so m_refreshing must be false here. A
// box already checked emits nothing, and its sound is already chosen.
void DialogSP::OnSelectAll() {
    for (int j = 1; j <= kComplexSoundCount; ++j)
        m_boxes[j]->setChecked(true);
    // The box unchecks itself and so works like a button, ready for another click.
    Box(kSelectAll)->setChecked(false);
}

void DialogSP::OnDeselectAll() {
    for (int j = 1; j <= kComplexSoundCount; ++j)
        m_boxes[j]->setChecked(false);
    Box(kDeselectAll)->setChecked(false);
}

// ---- the view's windows and layout options ----

void CMorello2View::ShowColourSettings() {
    // The window is made once, as a child of the view, which then owns it. Refresh on each opening
    // picks up options changed while it was hidden.
    auto* dialog = findChild<CConfig*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) dialog = new CConfig(*this, this);
    dialog->Refresh();
    dialog->show();
    dialog->raise();
}

void CMorello2View::ShowComplexSoundChoice() {
    auto* dialog = findChild<DialogSP*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) dialog = new DialogSP(this);
    dialog->Refresh();
    dialog->show();
    dialog->raise();
}

void CMorello2View::SetDoubleLineSpacing(int on) {
    int start = 0, end = 0;
    GetSel(start, end);
    platform::ParaFormat format;
    format.mask = platform::kPfmLineSpacing;
    format.lineSpacingRule = platform::kLineSpacingTwentieths;
    // The spacing counts in twentieths of a line, so 20 is single and 40 is double.
    format.lineSpacing = on ? 40 : 20;
    SetParaFormatRange(0, GetTextLength(), format);
    g_layoutOptions.doubleLineSpacing = on ? 1 : 0;
    SetSel(start, end);
}

// This changes the characters of the text, not its formatting. Turning it on makes "a b" into "a
// b"; turning it on twice would double the blanks again.
void CMorello2View::SetDoubleSpaces(int on) {
    const std::string from = on ? " " : "  ";
    const std::string to = on ? "  " : " ";
    int start = 0, end = 0;
    GetSel(start, end);
    // The blanks are found from the start, as a replace-all does, and replaced from the end, so that the
    // positions still to come do not move.
    const std::string text = GetText();
    std::vector<size_t> found;
    // The search resumes after each match, so matches never overlap: with three blanks in a row
    // and the option going off, one pair is found and two blanks remain.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + from.size()))
        found.push_back(at);
    // The earlier redraw state is put back afterwards, so a caller that had already turned drawing
    // off keeps it off.
    const bool redraw = IsRedrawOn();
    SetRedraw(false);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        SetSel(static_cast<int>(*it), static_cast<int>(*it + from.size()));
        ReplaceSel(to);
    }
    SetRedraw(redraw);
    g_layoutOptions.doubleSpaces = on ? 1 : 0;
    // The start was measured before the replacement, and the text may now be shorter: a caret at 4
    // after "a  b" is brought back to 3.
    const int caret = std::min(start, GetTextLength());
    SetSel(caret, caret);
}

void CMorello2View::SetLineNumbering(int on) {
    platform::ParaFormat format;
    format.mask = platform::kPfmNumbering | platform::kPfmNumberingStart | platform::kPfmNumberingStyle |
                  platform::kPfmOffset | platform::kPfmStartIndent;
    // The mask includes the start indent, so the present value is read first and written back;
    // otherwise numbering would overwrite it.
    const platform::ParaFormat current = GetParaFormatRange(0, GetTextLength());
    format.startIndent = current.startIndent;
    if (on) {
        format.numbering = platform::kPfnArabic;
        format.numberingStyle = platform::kPfnsPeriod;
        format.numberingStart = 1;
        format.offset = 720;
    } else {
        format.numbering = platform::kPfnNone;
        format.offset = 0;
    }
    SetParaFormatRange(0, GetTextLength(), format);
    g_layoutOptions.lineNumbering = on ? 1 : 0;
    // The earlier selection is not kept: the caret goes to the start of the text.
    SetSel(0, 0);
}

} // namespace penwick
