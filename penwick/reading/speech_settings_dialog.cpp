// The speech settings window and the reading tool bar of the writing aid's editor.
#include "penwick/reading/speech_settings_dialog.h"

#include "penwick/app/penwick_view.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace penwick {

namespace {

// A ColorRef holds red in its low byte, then green, then blue: 0x0000FF is pure red, QColor(255,
// 0, 0).
QColor ToQColor(platform::ColorRef c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The reverse of ToQColor; the alpha of the QColor is dropped.
platform::ColorRef FromQColor(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

// Positions start at 0, so a setting with negative values has to be shifted by its handler, as
// OnRateSlider does. The object name carries the control id, which lets the slider be found with
// findChild.
QSlider* MakeSlider(QWidget* parent, int id, int maximum) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("slider%1").arg(id));
    slider->setRange(0, maximum);
    return slider;
}

QCheckBox* MakeBox(QWidget* parent, int id, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    return box;
}

// Adding the content to the layout moves it under the group box, whatever parent it was created
// with; the group then owns it.
QGroupBox* Group(QWidget* parent, const char* title, QWidget* content) {
    auto* group = new QGroupBox(QString::fromUtf8(title), parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

} // namespace

// Builds the controls, then connects them, and fills in the settings last through Refresh. Ranges
// and texts are set before any connection exists, so building the window changes no setting and
// saves nothing. The view is kept by reference and must be there whenever a control is used.
DialogSynt::DialogSynt(CMorello2View& view, QWidget* parent) : QDialog(parent), m_view(view) {
    setObjectName(QStringLiteral("dialog131"));
    setWindowTitle(QString::fromUtf8("Parametres du synhétiseur vocal"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);

    // The list is still empty here; FillVoices fills it, and until then Refresh leaves the voice
    // selection alone.
    m_voices = new QComboBox(this);
    m_voices->setObjectName(QStringLiteral("combo%1").arg(kVoice));
    grid->addWidget(Group(this, "Choix de la voix", m_voices), 0, 0, 1, 2);
    // 21 positions stand for the rates -10 to 10, with the normal rate in the middle at 10.
    m_rate = MakeSlider(this, kRate, 20);
    grid->addWidget(Group(this, "Vitesse de lecture globale", m_rate), 1, 0);
    m_letterPause = MakeSlider(this, kLetterPause, 10);
    QGroupBox* spelling = Group(this, "Vitesse de lecture pendant l'épellation", m_letterPause);
    spelling->setObjectName(QStringLiteral("group%1").arg(kSpellingGroup));
    grid->addWidget(spelling, 1, 1);
    m_volume = MakeSlider(this, kVolume, 100);
    grid->addWidget(Group(this, "Volume", m_volume), 2, 0);

    auto* followGroup = new QGroupBox(this);
    followGroup->setObjectName(QStringLiteral("group%1").arg(kFollowGroup));
    auto* followLayout = new QHBoxLayout(followGroup);
    m_follow = MakeBox(followGroup, kFollowText, "Suivi du texte");
    auto* colourButton = new QPushButton(QStringLiteral("Couleur"), followGroup);
    colourButton->setObjectName(QStringLiteral("button%1").arg(kFollowColour));
    m_colourEdit = new QLineEdit(followGroup);
    m_colourEdit->setObjectName(QStringLiteral("edit%1").arg(kFollowColourEdit));
    m_colourEdit->setReadOnly(true);
    // The field takes neither typing nor focus: it is a colour sample, whose background ShowColour
    // paints.
    m_colourEdit->setFocusPolicy(Qt::NoFocus);
    m_colourEdit->setMaximumWidth(60);
    followLayout->addWidget(m_follow);
    followLayout->addWidget(colourButton);
    followLayout->addWidget(m_colourEdit);
    grid->addWidget(followGroup, 2, 1);

    auto* typing = new QGroupBox(QStringLiteral("Lire pendant la frappe"), this);
    auto* typingLayout = new QVBoxLayout(typing);
    m_readCharacter = MakeBox(typing, kReadCharacter, "Lire le caractère saisi");
    m_readWord = MakeBox(typing, kReadWord, "Lire le mot saisi");
    auto* inner = new QGroupBox(typing);
    auto* innerLayout = new QHBoxLayout(inner);
    m_spell = MakeBox(inner, kSpell, "Epellation");
    m_sentence = MakeBox(inner, kSentence, "Lire la  phrase");
    innerLayout->addWidget(m_spell);
    innerLayout->addWidget(m_sentence);
    typingLayout->addWidget(m_readCharacter);
    typingLayout->addWidget(m_readWord);
    typingLayout->addWidget(inner);
    grid->addWidget(typing, 3, 0, 1, 2);

    auto* close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("button1"));
    close->setDefault(true);
    grid->addWidget(close, 4, 1, Qt::AlignRight);

    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so
    // showing the saved voice does not select it again.
    connect(m_voices, qOverload<int>(&QComboBox::activated), this, &DialogSynt::OnVoiceChange);
    // valueChanged is emitted for setValue too, so each slider handler has to test m_refreshing
    // before it writes.
    connect(m_rate, &QSlider::valueChanged, this, &DialogSynt::OnRateSlider);
    connect(m_letterPause, &QSlider::valueChanged, this, &DialogSynt::OnLetterPauseSlider);
    connect(m_volume, &QSlider::valueChanged, this, &DialogSynt::OnVolumeSlider);
    // The other half of SaveUnlessDragged: the moves of a drag are not saved one by one, and this
    // saves the final position when the thumb is let go.
    for (QSlider* slider : {m_rate, m_letterPause, m_volume})
        connect(slider, &QSlider::sliderReleased, this, [] { AutoSaveConfiguration(); });
    connect(m_follow, &QCheckBox::toggled, this, &DialogSynt::OnFollowText);
    connect(colourButton, &QPushButton::clicked, this, &DialogSynt::OnChooseColour);
    // One handler serves the four plain options. The pointer to member says which setting the box
    // writes; it is captured by value because the connection outlives this constructor.
    auto option = [this](QCheckBox* box, int WritingAidConfig::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (m_refreshing) return;
            m_view.m_configuration.*field = on ? 1 : 0;
            AutoSaveConfiguration();
        });
    };
    option(m_readCharacter, &WritingAidConfig::readTypedCharacter);
    option(m_readWord, &WritingAidConfig::readTypedWord);
    option(m_spell, &WritingAidConfig::spelling);
    option(m_sentence, &WritingAidConfig::readSentence);
    // Hiding keeps the window and its filled voice list, and SpeechSettingsDialog finds the same
    // one at the next opening.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    Refresh();
}

// The setters below emit their change signals at once, inside the call. With m_refreshing up the
// handlers return early; without it, showing the settings would write them back, drive the voice
// and save the configuration.
void DialogSynt::Refresh() {
    m_refreshing = true;
    const WritingAidConfig& c = m_view.m_configuration;
    m_rate->setValue(c.speedPosition);
    m_letterPause->setValue(c.spellingSpeedPosition);
    m_volume->setValue(c.volumePosition);
    m_follow->setChecked(c.followText != 0);
    m_readCharacter->setChecked(c.readTypedCharacter != 0);
    m_readWord->setChecked(c.readTypedWord != 0);
    m_spell->setChecked(c.spelling != 0);
    m_sentence->setChecked(c.readSentence != 0);
    // A saved line outside the list, as with an empty list or fewer voices than before, leaves the
    // current selection as it is.
    if (c.voiceLine >= 0 && c.voiceLine < m_voices->count()) m_voices->setCurrentIndex(c.voiceLine);
    ShowColour();
    m_refreshing = false;
}

// Replaces the list under the same guard as Refresh. The saved voice is not selected here: adding
// to an empty combo box makes its first line current, so Refresh has to follow, as in
// OpenSpeechSettings.
void DialogSynt::FillVoices(const std::vector<std::string>& names) {
    m_refreshing = true;
    m_voices->clear();
    for (const std::string& name : names)
        m_voices->addItem(platform::FromCp1252(name));
    m_refreshing = false;
}

// The Base role of the palette is the background of a line edit, so the colour shows without any
// text.
void DialogSynt::ShowColour() {
    QPalette palette = m_colourEdit->palette();
    palette.setColor(QPalette::Base, ToQColor(m_view.m_configuration.speechWindowColour));
    m_colourEdit->setPalette(palette);
}

void DialogSynt::OnVoiceChange(int index) {
    if (m_refreshing) return;
    m_view.SelectVoice(index, 0);
}

// The setting keeps the slider position and the voice receives position - 10: 0 gives -10, 10
// gives 0 and 20 gives 10. Refresh relies on the stored value being the unshifted one.
void DialogSynt::OnRateSlider(int position) {
    if (m_refreshing) return;
    m_view.m_configuration.speedPosition = position;
    m_view.SetReadingRate(position - 10, ChosenVoiceBoosted() ? 1 : 0);
    SaveUnlessDragged(m_rate);
}

// Unlike the rate and the volume, this value is not handed to the voice here; it is just stored in
// the view's settings.
void DialogSynt::OnLetterPauseSlider(int position) {
    if (m_refreshing) return;
    m_view.m_configuration.spellingSpeedPosition = position;
    SaveUnlessDragged(m_letterPause);
}

// The position is the volume itself, 0 to 100, with no shift. It is stored even when there is no
// speech engine to receive it.
void DialogSynt::OnVolumeSlider(int position) {
    if (m_refreshing) return;
    m_view.m_configuration.volumePosition = position;
    if (platform::speech::SpeechEngine* engine = platform::speech::Engine()) engine->SetVolume(position);
    SaveUnlessDragged(m_volume);
}

// The voice follows the thumb while it is dragged; the settings are saved once it is let go (a key or a click
// on the groove moves it without a drag), so they are there at the next start.
void DialogSynt::SaveUnlessDragged(const QSlider* slider) {
    if (!slider->isSliderDown()) AutoSaveConfiguration();
}

void DialogSynt::OnFollowText(bool on) {
    if (m_refreshing) return;
    m_view.m_configuration.followText = on ? 1 : 0;
    AutoSaveConfiguration();
}

// A cancelled choice gives no colour and leaves the setting and the sample unchanged. After a
// choice the window is brought back to the front, since the colour window was over it. The
// configuration is saved in both cases.
void DialogSynt::OnChooseColour() {
    if (const auto colour = platform::ui::ChooseColour(ToQColor(m_view.m_configuration.speechWindowColour))) {
        m_view.m_configuration.speechWindowColour = FromQColor(*colour);
        ShowColour();
        showNormal();
        raise();
    }
    AutoSaveConfiguration();
}

// ---- the reading tool bar ----

namespace {

// One button of the reading bar: id is what ClickPicture switches on, and an empty label makes the
// button show its icon alone.
struct Picture {
    int id;
    QStyle::StandardPixmap icon;
    const char* label;
    const char* tip;
};

// The order here is the order of the buttons from left to right. A new entry also needs its case
// in ClickPicture, where an unknown id does nothing.
const Picture kPictures[] = {
    {readingbarid::kGoToTextStart, QStyle::SP_MediaSkipBackward, "", "Se placer au début du texte à lire"},
    {readingbarid::kStartReading, QStyle::SP_MediaPlay, "", "Commencer la lecture"},
    {readingbarid::kStopReading, QStyle::SP_MediaStop, "", "Stopper la lecture"},
    {readingbarid::kRepeatLastReading, QStyle::SP_BrowserReload, "", "Répèter la dernière lecture"},
    {readingbarid::kReadLine, QStyle::SP_ArrowForward, "LIGNE", "Lire la ligne"},
    {readingbarid::kReadNextWord, QStyle::SP_ArrowForward, "MOT", "Lire le mot suivant"},
    {readingbarid::kSpellNextWord, QStyle::SP_ArrowForward, "MOT +", "Lire ( avec épéllation ) le mot suivant"},
    {readingbarid::kRecord, QStyle::SP_DialogSaveButton, "", "Enregistrement"},
};

} // namespace

CDialogToolBar::CDialogToolBar(CMorello2View& view, QWidget* parent) : QDialog(parent), m_view(view) {
    setObjectName(QStringLiteral("dialog138"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* row = new QHBoxLayout(this);
    for (const Picture& picture : kPictures) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("picture%1").arg(picture.id));
        button->setIcon(style()->standardIcon(picture.icon));
        button->setIconSize(
            QSize(picture.id == readingbarid::kRecord ? 48 : 64, picture.id == readingbarid::kRecord ? 48 : 64));
        button->setText(QString::fromUtf8(picture.label));
        button->setToolButtonStyle(*picture.label ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        button->setToolTip(QString::fromUtf8(picture.tip));
        button->setAutoRaise(true);
        row->addWidget(button);
        const int id = picture.id;
        connect(button, &QToolButton::clicked, this, [this, button, id] {
            // The start of the reading does not wait for the border flash; it runs within the
            // click.
            if (id == readingbarid::kStartReading) {
                ClickPicture(id);
                return;
            }
            // The border shows for 200 ms, then the action runs.
            button->setAutoRaise(false);
            // The button is watched through a QPointer because it could be gone when the timer
            // fires. The bar itself needs no such check: it is the context object of the timer,
            // and Qt drops the call when that object is destroyed.
            QPointer<QToolButton> guard(button);
            // Each click starts its own timer, so two quick clicks run the action twice.
            QTimer::singleShot(200, this, [this, guard, id] {
                if (guard) guard->setAutoRaise(true);
                ClickPicture(id);
            });
        });
    }
}

// Runs the action at once; the flash and its delay belong to the click handler of the constructor,
// so a direct call has neither.
void CDialogToolBar::ClickPicture(int id) {
    switch (id) {
    case readingbarid::kGoToTextStart:
        m_view.OnGoToTextStart();
        break;
    case readingbarid::kStartReading:
        m_view.ReadRange(-3, -3);
        break;
    case readingbarid::kStopReading:
        m_view.StopReading();
        break;
    case readingbarid::kRepeatLastReading:
        m_view.OnRepeatLastReading();
        break;
    case readingbarid::kReadLine:
        m_view.ReadFromWordCursor();
        break;
    case readingbarid::kReadNextWord:
        m_view.OnReadNextWord();
        break;
    case readingbarid::kSpellNextWord:
        m_view.OnSpellNextWord();
        break;
    case readingbarid::kRecord:
        m_view.OnRecordToWav();
        break;
    default:
        break;
    }
}

// ---- the view's windows ----

QWidget* CMorello2View::SpeechSettingsDialog() {
    // The view's direct children serve as the store: the window is created hidden at the first
    // request and found again afterwards, so there is one per view and no pointer to keep up to
    // date.
    if (auto* dialog = findChild<DialogSynt*>(QString(), Qt::FindDirectChildrenOnly)) return dialog;
    auto* dialog = new DialogSynt(*this, this);
    dialog->hide();
    return dialog;
}

// The order matters: the voices are listed before Refresh, which can select the saved voice only
// if its line exists. The list is filled when it is empty and voices are known, so later openings
// do not rebuild it.
void CMorello2View::OpenSpeechSettings() {
    // The cast holds because SpeechSettingsDialog returns nothing but a DialogSynt.
    auto* dialog = static_cast<DialogSynt*>(SpeechSettingsDialog());
    if (dialog->VoiceCombo()->count() == 0 && VoiceCount() > 0) PopulateVoices();
    dialog->Refresh();
    // Each opening puts the window back at this place, wherever it was moved before.
    dialog->move(20, 20);
    dialog->show();
    dialog->raise();
}

// Found or created hidden, in the same way as SpeechSettingsDialog; the caller decides when to
// show it.
QWidget* CMorello2View::ReadingToolBar() {
    if (auto* bar = findChild<CDialogToolBar*>(QString(), Qt::FindDirectChildrenOnly)) return bar;
    auto* bar = new CDialogToolBar(*this, this);
    bar->hide();
    return bar;
}

// ---- the second reading bar ----

CDialogToolBara::CDialogToolBara(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog167"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* row = new QHBoxLayout(this);
    m_wordBox = new QLineEdit(this);
    m_wordBox->setObjectName(QStringLiteral("richedit%1").arg(kWordBox));
    m_wordBox->setReadOnly(true);
    m_showWord = new QCheckBox(this);
    m_showWord->setObjectName(QStringLiteral("check%1").arg(kShowWord));
    row->addWidget(m_wordBox, 1);
    row->addWidget(m_showWord);
}

void CDialogToolBara::ShowSpokenWord(const QString& word) {
    // Emptying the box here keeps an earlier word from staying on view once the tick is removed.
    if (!m_showWord->isChecked()) {
        m_wordBox->clear();
        return;
    }
    m_wordBox->setText(word);
    raise();
    // The window is activated before its field takes the focus, since a field receives the keys
    // only in the active window. The text is set earlier still, so that selectAll covers the new
    // word.
    activateWindow();
    m_wordBox->setFocus();
    m_wordBox->selectAll();
}

} // namespace penwick
