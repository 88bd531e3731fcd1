// CClavier: the keyboard window, its keys, its target window, its prediction labels and its language button.
#include "morello2/prediction/on_screen_keyboard.h"

#include "morello2/adaptation/char_classes.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "morello2/language/letter_index.h"
#include "morello2/prediction/dictionary_tables.h"
#include "morello2/prediction/prediction_context.h"
#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "morello2/speech/reading_segments.h"
#include "platform/input/virtual_keys.h"
#include "platform/speech/speech_engine.h"
#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/images.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Runs a floating on-screen keyboard that types into another application's window without taking
// its focus. BuildKeys fills the key array that nearly everything else here works through. A timer
// watches the foreground window and remembers it as the target. What is typed gathers in
// g_keyboardTypedText; from its end UpdatePredictionLabels takes the word in progress, fills the
// shared suggestions, lights the keys that can continue it and captions the labels.
// ChoosePredictionLabel then types the rest of the chosen suggestion and refreshes the context.
// The label functions use their keys untested, so BuildKeys must run first.
std::string g_lastSpokenWord;
// Set together with the window's own target by TrackTarget; 0 means that no target has been seen
// yet.
platform::input::WindowId g_keyboardTarget = 0;
int g_deadKeyState = 0;

namespace {

// Height of a key and width of a one-unit key; the other sizes are worked out from it.
constexpr int kKeyPixels = 42;
// Milliseconds between two looks at the foreground window, between six and seven a second.
constexpr int kTrackMs = 150;

// A picture button of the keyboard's own commands (sound, language, settings, switch).
class CommandPicture : public QWidget {
public:
    // BuildKeys stores the command's id as the object name, which is how CommandPictureOf finds
    // the button later. Refusing focus keeps a click from taking it away from the target.
    CommandPicture(QWidget* parent, int picture, QSize size, std::function<void()> action)
        : QWidget(parent), m_picture(picture), m_action(std::move(action)) {
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(size);
    }
    void SetPicture(int picture) {
        m_picture = picture;
        update();
    }
    int Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QColor("#8890a0"));
        painter.setBrush(QColor("#f4f4f6"));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        // Leaves four pixels free on each side of the shorter dimension: a 42-pixel button draws a
        // 34-pixel picture, and the 84 by 168 switch one of 76.
        const int side = std::min(width(), height()) - 8;
        const QPixmap pixmap =
            platform::ui::PictureById(m_picture).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap((width() - pixmap.width()) / 2, (height() - pixmap.height()) / 2, pixmap);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The action runs on release inside the button, so sliding off before letting go cancels
        // it.
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && m_action) m_action();
    }
    // Accepting the press brings the release to this button and keeps the press from reaching the
    // keyboard window, where it would start a drag.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    int m_picture;
    std::function<void()> m_action;
};

// Gives null before BuildKeys has created the button, so callers test the result.
CommandPicture* CommandPictureOf(const CClavier& keyboard, int id) {
    return keyboard.findChild<CommandPicture*>(QString::number(id));
}

// Digits and hyphens have equal upper and lower forms, so the second test keeps them from counting
// as capitals.
bool IsAccentFreeUpper(unsigned char c) {
    // é, è, à, ù and ç are typed in lower case only: they never make a word upper case.
    return platform::ToUpper1252(c) == c && platform::ToLower1252(c) != c;
}

void Speak(const std::string& text1252) {
    platform::speech::SpeechEngine* voice = platform::speech::Engine();
    // Without an engine or a text, the reading markers stay untouched. Otherwise they are set
    // before the call, since the speech is asynchronous and goes on after Speak returns.
    if (!voice || text1252.empty()) return;
    // Outside the document: the editor follows nothing of what the keyboard says.
    g_lastReadingStart = g_lastReadingEnd = -5;
    g_speechEventSource = 1;
    voice->Speak(text1252, platform::speech::kSpeakAsync);
}

// The key that types a character of a candidate word, for the highlight of the keys that continue the word.
int KeyIndexOfCharacter(unsigned char c) {
    // Folding to lower case first lets a capital and its small letter find the same key. The
    // result is an index into the key array, or -1 when no key types the character.
    c = platform::ToLower1252(c);
    switch (c) {
    case 0xE9:
        return keyid::kEAcute - kFirstKeyId;
    case 0xE8:
        return keyid::kEGrave - kFirstKeyId;
    case 0xE7:
        return keyid::kCCedilla - kFirstKeyId;
    case 0xE0:
        return keyid::kAGrave - kFirstKeyId;
    case 0xF9:
        return keyid::kUGrave - kFirstKeyId;
    case '-':
        return keyid::kHyphen - kFirstKeyId;
    case '\'':
        return keyid::kApostrophe - kFirstKeyId;
    default:
        break;
    }
    // The other accented vowels are typed with a dead key and their plain letter.
    static const std::string_view kFolded = "\xE2\xE4\xEA\xEB\xEE\xEF\xF4\xF6\xFB\xFC\xFF";
    // The two strings run in parallel: 0xEA is at position 2 of the first, where the second has
    // 'e', which gives key 4. An addition to one needs its partner at the same place in the other.
    static const std::string_view kBases = "aaeeiioouuy";
    if (const auto at = kFolded.find(static_cast<char>(c)); at != std::string_view::npos) c = kBases[at];
    // Relies on the 26 letter keys coming first in the array in alphabetical order.
    if (c >= 'a' && c <= 'z') return c - 'a';
    return -1;
}

// The pointer of "curseur-quenmar.cur" in the program folder, or the arrow when there is none.
const QCursor& SpellingCursor() {
    // Built at the first call and kept, so the picture file is looked for once per run. The active
    // point is the top left corner.
    static const QCursor cursor = [] {
        const QPixmap picture(platform::FromCp1252(platform::InAppFolder("curseur-quenmar.cur")));
        return picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture, 0, 0);
    }();
    return cursor;
}

} // namespace

CClavier::CClavier(QWidget* parent) : platform::ui::Dialog(kTemplateId, parent) {
    // A floating tool that never takes the focus: clicks on it leave the application in front where it was.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, true);
    setFocusPolicy(Qt::NoFocus);
    // The background drags the window.
    SetMovedByAnySpot(true);
    // Both timers are children of the window and are freed with it. Neither starts here:
    // ShowKeyboard starts this one.
    m_trackTimer = new QTimer(this);
    m_trackTimer->setInterval(kTrackMs);
    connect(m_trackTimer, &QTimer::timeout, this, [this] { TrackTarget(); });
    // The scanning runs on the main thread, so it reaches the keys directly.
    m_scanTimer = new QTimer(this);
    connect(m_scanTimer, &QTimer::timeout, this, [this] { ScanTick(); });
}

CClavier::~CClavier() = default;

// Language 0 matches the first flag, which BuildKeys gives to the language button.
void CClavier::OnInitDialog() {
    languageIndex = 0;
    BuildKeys();
    move(200, 200);
}

// Gives null for an id outside the array as well as for a slot with no key.
CButtonK* CClavier::KeyOfId(int id) const {
    const int index = id - kFirstKeyId;
    return index >= 0 && index < kKeyboardButtonCount ? keys[static_cast<std::size_t>(index)] : nullptr;
}

// Fills the key's picture table with numbers made of a base plus its index: key 3 gets 603
// normally, 6003 under the pointer, 503 shifted and 5003 for both.
void CClavier::LoadKeyPictures(CButtonK& key) {
    const int i = key.index;
    auto& p = key.pictures;
    // These two keys start with a fixed picture instead of their normal entry, and return before
    // the layer and highlight entries.
    if (i == 86 || i == 87) {
        p[kShiftedPicture] = 500 + i;
        p[kShiftedHoverPicture] = 5000 + i;
        p[kNormalPicture] = 600 + i;
        p[kHoverPicture] = 6000 + i;
        key.ShowPicture(i == 86 ? 405 : 407);
        return;
    }
    p[kShiftedPicture] = 500 + i;
    p[kShiftedHoverPicture] = 5000 + i;
    p[kNormalPicture] = 600 + i;
    p[kHoverPicture] = 6000 + i;
    const int id = kFirstKeyId + i;
    // Indexes 1 to 24 have alternate-layer pictures of their own; the rest, including letters 0
    // and 25, share one pair.
    if (i >= 1 && i <= 24) {
        p[kAltLayerPicture] = AltLayerLetterPicture(i, false);
        p[kAltLayerHoverPicture] = AltLayerLetterPicture(i, true);
    } else {
        p[kAltLayerPicture] = 4001;
        p[kAltLayerHoverPicture] = 4000;
    }
    if (id >= keyid::kEAcute && id <= keyid::kEquals) {
        p[kDigitLayerPicture] = 8000 + i;
        p[kDigitLayerHoverPicture] = 7000 + i;
    }
    if (IsLatchKey(id)) p[kLatchedPicture] = 7000 + i;
    if (i < 26) {
        p[kHighlightedPicture] = 9100 + i;
        p[kHighlightedShiftedPicture] = 9000 + i;
    } else if (id == keyid::kEAcute || id == keyid::kEGrave || id == keyid::kCCedilla || id == keyid::kAGrave ||
               id == keyid::kUGrave) {
        p[kHighlightedPicture] = 9000 + i;
        // The shifted highlight is the ordinary shifted picture, so these keys show no highlight
        // while shifted. SetKeyHighlights likewise skips the keys beyond the ampersand under Shift
        // or Caps Lock.
        p[kHighlightedShiftedPicture] = 500 + i;
    } else if (id == keyid::kEnter || id == keyid::kComma || id == keyid::kPoint || id == keyid::kSpace) {
        p[kHighlightedPicture] = p[kHighlightedShiftedPicture] = 9000 + i;
    }
    // Shown last, once the table is complete.
    key.ShowPicture(p[kNormalPicture]);
}

void CClavier::BuildKeys() {
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(platform::RedOf(backgroundColour), platform::GreenOf(backgroundColour),
                                                 platform::BlueOf(backgroundColour)));
    setPalette(background);
    setAutoFillBackground(true);
    QLayout* old = layout();
    // A widget holds one layout at a time, so the old one must go before the grid can be
    // installed. Deleting a layout does not delete the widgets it arranged.
    delete old;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(3);
    auto* rowsBox = new QVBoxLayout;
    rowsBox->setSpacing(3);
    grid->addLayout(rowsBox, 0, 0);

    // Creates a key, files it under its index and sends its clicks to OnKey. The index is not
    // checked, so an id must lie within the array. The window owns the key as its parent.
    auto makeKey = [this](int id) {
        auto* key = new CButtonK(this);
        key->controlId = id;
        key->index = id - kFirstKeyId;
        key->onClick = [this](int clicked) { OnKey(clicked); };
        keys[static_cast<std::size_t>(key->index)] = key;
        return key;
    };

    // Row 0: the five labels, the add-word picture and the keyboard's own buttons.
    auto* top = new QHBoxLayout;
    top->setSpacing(3);
    for (int n = 0; n < kPredictionLabelCount; ++n) {
        CButtonK* label = makeKey(kFirstPredictionLabelId + n);
        // The labels are at least 104 pixels wide and share the spare width of the row equally
        // through their stretch of 1.
        label->setMinimumSize(2 * kKeyPixels + 20, kKeyPixels);
        label->ApplyFont();
        top->addWidget(label, 1);
    }
    CButtonK* addWord = makeKey(kAddWordPictureId);
    addWord->setFixedSize(kKeyPixels + 16, kKeyPixels);
    LoadKeyPictures(*addWord);
    top->addWidget(addWord);
    auto addCommand = [this, top](int id, int picture, std::function<void()> action) {
        auto* button = new CommandPicture(this, picture, QSize(kKeyPixels, kKeyPixels), std::move(action));
        // The name set below is what CommandPictureOf searches for; without it the picture could
        // not be changed later.
        button->setObjectName(QString::number(id));
        top->addWidget(button);
    };
    addCommand(kLanguage, kFlagPictures[0], [this] { OnLanguage(); });
    addCommand(kSound, kSoundOnPicture, [this] { OnSound(); });
    addCommand(kSettings, 1268, [] { ShowKeyboardSettings(); });
    rowsBox->addLayout(top);

    const auto& rows = KeyboardRows();
    // Starts at 1 because row 0 has been laid out by hand above.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        auto* line = new QHBoxLayout;
        line->setSpacing(3);
        for (int id : rows[r]) {
            CButtonK* key = makeKey(id);
            // A wide key also covers the gaps it spans, which keeps the columns aligned: two units
            // give 2 * 42 + 3 = 87 pixels, the same as two keys and the space between them.
            key->setFixedSize(static_cast<int>(KeyWidthUnits(id) * kKeyPixels + (KeyWidthUnits(id) - 1) * 3),
                              kKeyPixels);
            LoadKeyPictures(*key);
            line->addWidget(key);
        }
        // The turbo picture closes the first row of keys.
        if (r == 1) {
            CButtonK* turbo = makeKey(kTurboPictureId);
            turbo->setFixedSize(kKeyPixels + 16, kKeyPixels);
            LoadKeyPictures(*turbo);
            line->addWidget(turbo);
        }
        // Takes up the spare width, so the fixed-size keys stay together on the left.
        line->addStretch(1);
        rowsBox->addLayout(line);
    }
    // The hidden key 553 exists for its number only.
    CButtonK* hidden = makeKey(keyid::kHidden);
    LoadKeyPictures(*hidden);
    hidden->hide();

    // The switch of the scanning: a large picture beside the keys.
    auto* sw = new CommandPicture(this, kScanOffPicture, QSize(2 * kKeyPixels, 4 * kKeyPixels), [this] { OnSwitch(); });
    sw->setObjectName(QString::number(kSwitch));
    grid->addWidget(sw, 0, 1, Qt::AlignBottom);
}

void CClavier::paintEvent(QPaintEvent* event) {
    // The base class paints with the palette, which holds the colour from when BuildKeys ran. With
    // the value 1, backgroundColour is read afresh at each paint.
    if (useBackgroundBrush != 1) {
        platform::ui::Dialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor(platform::RedOf(backgroundColour), platform::GreenOf(backgroundColour),
                                    platform::BlueOf(backgroundColour)));
}

void CClavier::mousePressEvent(QMouseEvent* event) {
    platform::ui::Dialog::mousePressEvent(event);
    // The target keeps the foreground.
    RestoreTargetFocus();
}

// DetachTargetInput restarts the timer while the window is still visible; hiding it afterwards
// stops the timer through hideEvent. The ignored event keeps the window for the next ShowKeyboard.
void CClavier::closeEvent(QCloseEvent* event) {
    DetachTargetInput();
    hide();
    event->ignore();
}

// Tracking stops however the window gets hidden, and ShowKeyboard starts it again.
void CClavier::hideEvent(QHideEvent* event) {
    m_trackTimer->stop();
    platform::ui::Dialog::hideEvent(event);
}

void CClavier::ShowKeyboard() {
    Create();
    showNormal();
    raise();
    // Started after the window is shown, since TrackTarget follows nothing while it is hidden.
    m_trackTimer->start();
}

bool CClavier::IsOwnWindow(platform::input::WindowId window) const {
    // A hidden window answers 0 without being asked for its id, because winId can create a native
    // window as a side effect.
    const auto idOf = [](const QWidget* w) {
        return w && w->isVisible() ? static_cast<platform::input::WindowId>(w->winId()) : 0;
    };
    // Zero must be turned away first, or it would match every hidden window below.
    if (window == 0) return false;
    return window == idOf(this) || window == idOf(KeyboardSettingsWindow) || window == idOf(AbbreviationsWindow) ||
           window == idOf(DictionaryManagerWindow) || window == idOf(AddWordWindow);
}

void CClavier::DetachTargetInput() {
    // Windows attached the keyboard's input to the target's thread; under X11 nothing is attached, and the
    // target is only followed while the keyboard shows.
    m_trackTimer->stop();
    // A visible keyboard begins a new full interval; a hidden one stays stopped.
    if (isVisible()) m_trackTimer->start();
}

void CClavier::TrackTarget() {
    // Tested before visibility, so a finished word is checked even when the keyboard is hidden or
    // minimized at that moment. The flag is cleared before the call, so a call that comes in
    // during the check does not begin a second one.
    if (typedWordCheckPending == 1) {
        // The word just finished: unknown to the dictionary, it is offered in the add-word window.
        typedWordCheckPending = 0;
        if (CMorello2View* view = GetActiveEditView()) view->CheckTypedWord();
    }
    if (!isVisible() || isMinimized()) return;
    platform::input::InputService& input = platform::input::Input();
    platform::input::WindowId fg = input.ForegroundWindow();
    // If the keyboard itself has come to the front, the last target is activated and the
    // foreground is read again, as the switch may not have happened.
    if (fg != 0 && g_keyboardTarget != 0 && fg == static_cast<platform::input::WindowId>(winId())) {
        input.ActivateWindow(g_keyboardTarget);
        fg = input.ForegroundWindow();
    }
    // The keyboard's own windows are passed over, so clicking in the settings does not make them
    // the place where keys are typed.
    if (fg != 0 && fg != target && !IsOwnWindow(fg)) {
        target = fg;
        g_keyboardTarget = fg;
        lastTarget = fg;
    }
}

// Tracking comes first: an application that has just come to the front becomes the target, instead
// of being pushed back by the previous one.
void CClavier::RestoreTargetFocus() {
    TrackTarget();
    platform::input::InputService& input = platform::input::Input();
    if (target != 0 && input.ForegroundWindow() != target) input.ActivateWindow(target);
}

// Drops the separators at the end, then walks back over word characters. For "chat. " the end
// moves from 6 to 4 and the result is "chat". Text made of separators alone gives an empty string.
std::string CClavier::GetLastTypedWord() const {
    const std::string& t = g_keyboardTypedText;
    int end = static_cast<int>(t.size());
    while (end > 0 && std::string_view(" .!,;?:").find(t[static_cast<std::size_t>(end - 1)]) != std::string_view::npos)
        --end;
    int start = end;
    while (start > 0 && IsWordOrSymbolCharAt(start - 1, t))
        --start;
    return t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void CClavier::SetKeyHighlights(const std::string& word) {
    // Old marks are cleared even when no word follows, so an empty word leaves the keys unlit.
    for (int i = 0; i <= 85; ++i)
        if (CButtonK* key = keys[static_cast<std::size_t>(i)]) key->highlighted = 0;
    const std::string lookup = AsciiToLower(word);
    const int bucket = word.empty() ? -1 : LetterIndex(word[0]);
    const DictionaryTable& table = PredictionDictionary();
    bool matched = false;
    if (bucket >= 0 && bucket < kDictionaryBucketCount) {
        // Several entries may continue with the same character, so the marks collect each key once
        // before the keys are changed.
        std::array<bool, kKeyboardKeyCount> marks{};
        for (const DictionaryEntry& e : table.Bucket(bucket)) {
            // An entry must be longer than the typed letters to have a next character. For "cha",
            // the entry "chat" marks key 19, the t, while "cha" itself counts as a match without
            // marking a key.
            if (e.word.size() <= lookup.size() || e.word.compare(0, lookup.size(), lookup) != 0) {
                if (e.word == lookup) matched = true;
                continue;
            }
            matched = true;
            const int k = KeyIndexOfCharacter(static_cast<unsigned char>(e.word[lookup.size()]));
            if (k >= 0) marks[static_cast<std::size_t>(k)] = true;
        }
        // No continuing key is marked while the AltGr layer is on.
        if (matched && altGrLayerOn == 0) {
            for (int k = 0; k < kKeyboardKeyCount; ++k) {
                if (!marks[static_cast<std::size_t>(k)]) continue;
                if (kFirstKeyId + k > keyid::kAmpersand && (shiftOn == 1 || capsLockOn == 1)) continue;
                keys[static_cast<std::size_t>(k)]->highlighted = 1;
            }
        }
    }
    // The keys that can end a word light up when at least one entry equals or continues what was
    // typed.
    if (matched)
        for (int id : {keyid::kEnter, keyid::kComma, keyid::kPoint, keyid::kSpace})
            KeyOfId(id)->highlighted = 1;
    // The marks above are set even when highlighting is off, so OnHighlight can show the right
    // state as soon as the box is ticked.
    if (g_highlightCompletingKeys == 1)
        for (int i = 0; i < kKeyboardKeyCount; ++i)
            if (CButtonK* key = keys[static_cast<std::size_t>(i)]; key && !key->hot) key->ShowStateImage();
}

void CClavier::UpdatePredictionLabels() {
    const std::string& t = g_keyboardTypedText;
    // Walks back from the end over word characters, hyphens and digits, so a compound such as
    // "porte-cl" stays one word.
    int start = static_cast<int>(t.size());
    while (start > 0 &&
           (IsWordOrSymbolCharAt(start - 1, t) || t[static_cast<std::size_t>(start - 1)] == '-' ||
            (t[static_cast<std::size_t>(start - 1)] >= '0' && t[static_cast<std::size_t>(start - 1)] <= '9')))
        --start;
    // An apostrophe ends the elided word before the one being typed.
    while (start < static_cast<int>(t.size()) &&
           (t[static_cast<std::size_t>(start)] == '\'' || t[static_cast<std::size_t>(start)] == '\x92'))
        ++start;
    std::string word = t.substr(static_cast<std::size_t>(start));
    // After a space no word is in progress, and the list is filled for an empty beginning.
    if (!t.empty() && t.back() == ' ') word.clear();
    // ChoosePredictionLabel uses this length to know how many characters are already in the
    // target.
    typedWordLength = static_cast<int>(word.size());
    const int bucket = word.empty() ? -1 : LetterIndex(word[0]);
    FillPredictionList(bucket, word, false);
    SetKeyHighlights(word);
    // Reads the first suggestion, so it must come after FillPredictionList.
    unknownWord = !word.empty() && g_predictionSuggestions[0].empty() ? 1 : 0;
    if (!word.empty()) {
        const auto first = static_cast<unsigned char>(word[0]);
        const auto second = word.size() > 1 ? static_cast<unsigned char>(word[1]) : 0;
        const bool initialUpper = IsAccentFreeUpper(first) || shiftOn == 1;
        // Two capitals are needed to tell a capitalised word from one in capitals: "C" and "Ch"
        // give "Chat", "CH" gives "CHAT". Caps Lock alone is enough. The suggestions are rewritten
        // in place, so the text typed later has the case shown on the label.
        const bool allUpper = (IsAccentFreeUpper(first) && second && IsAccentFreeUpper(second)) || capsLockOn == 1;
        for (int n = 0; n < kPredictionLabelCount; ++n) {
            std::string& s = g_predictionSuggestions[static_cast<std::size_t>(n)];
            // An abbreviation's text is typed as it was written, capitals included.
            if (s.empty() || g_suggestionIsAbbreviation[static_cast<std::size_t>(n)] == 1) continue;
            s = platform::ToLower1252(s);
            if (allUpper)
                s = platform::ToUpper1252(s);
            else if (initialUpper)
                s[0] = static_cast<char>(platform::ToUpper1252(static_cast<unsigned char>(s[0])));
        }
    }
    // The hidden spelling option: the keyboard's own pointer while no word begins with what is typed.
    if (g_spellingCursor == 1 && unknownWord == 1) {
        setCursor(SpellingCursor());
        // Remembers that the pointer was changed, so that it is put back once and not at every
        // update.
        spellCursorShown = 1;
    } else if (spellCursorShown == 1) {
        unsetCursor();
        spellCursorShown = 0;
    }
    // When predictions are not shown, the suggestions and highlights above are still worked out;
    // the label texts alone are left as they are.
    if (showPredictions == 1)
        for (int n = 0; n < kPredictionLabelCount; ++n)
            keys[static_cast<std::size_t>(81 + n)]->SetLabelText(
                platform::FromCp1252(g_predictionSuggestions[static_cast<std::size_t>(n)]));
}

void CClavier::ChoosePredictionLabel(int id) {
    const int n = id - kFirstPredictionLabelId;
    if (n < 0 || n >= kPredictionLabelCount) return;
    // Copied because the loop below empties the suggestions, this one included.
    const std::string word = g_predictionSuggestions[static_cast<std::size_t>(n)];
    if (word.empty()) return;
    const bool abbreviation = g_suggestionIsAbbreviation[static_cast<std::size_t>(n)] == 1;
    for (int k = 0; k < kPredictionLabelCount; ++k) {
        CButtonK* label = keys[static_cast<std::size_t>(81 + k)];
        // Every label goes back to its saved colours and loses its text, so an old suggestion
        // cannot be chosen twice.
        label->backColour = label->savedBackColour;
        label->textColour = label->savedTextColour;
        label->SetLabelText(QString());
        g_predictionSuggestions[static_cast<std::size_t>(k)].clear();
        g_suggestionIsAbbreviation[static_cast<std::size_t>(k)] = 0;
    }
    platform::input::InputService& input = platform::input::Input();
    if (abbreviation) {
        // An abbreviation's text need not begin with the letters typed, so they are erased one by
        // one, in the target and in g_keyboardTypedText. The length then becomes 0, which makes
        // the loop below type the whole text.
        for (int k = 0; k < typedWordLength; ++k) {
            input.SendKeyEvent(platform::input::vk::kBack, true);
            input.SendKeyEvent(platform::input::vk::kBack, false);
            if (!g_keyboardTypedText.empty()) g_keyboardTypedText.pop_back();
        }
        typedWordLength = 0;
    }
    // Types what is still missing: with "cha" typed and "chat" chosen, it starts at 3 and sends
    // the t. The minimum keeps the start within a word shorter than the typed letters.
    for (std::size_t k = static_cast<std::size_t>(std::min<int>(typedWordLength, int(word.size()))); k < word.size();
         ++k) {
        const char c = word[k];
        // A line break stored as CR and LF sends Return once, for the LF.
        if (c == '\r') continue;
        g_keyboardTypedText += c;
        if (c == '\n') {
            input.SendKeyEvent(platform::input::vk::kReturn, true);
            input.SendKeyEvent(platform::input::vk::kReturn, false);
            continue;
        }
        TypeKeyCharacter(static_cast<unsigned char>(c));
    }
    const char last = g_keyboardTypedText.empty() ? ' ' : g_keyboardTypedText.back();
    // After an apostrophe, plain or the 0x92 of code page 1252, no space follows, so the next word
    // joins on as in "l'arbre".
    if (addSpaceAfterWord == 1 && last != '\'' && last != '\x92') {
        input.SendKeyEvent(platform::input::vk::kSpace, true);
        input.SendKeyEvent(platform::input::vk::kSpace, false);
        g_keyboardTypedText += ' ';
    }
    // Both the sound button and the echo box must be on for the word to be spoken.
    if (speakKeys == 1 && KeyboardSettingsWindow && KeyboardSettingsWindow->IsChecked(keyboardsetid::kSpeakTyping)) {
        Speak(word);
        g_lastSpokenWord = word;
    }
    // Comes last, when g_keyboardTypedText already holds the word and its space.
    UpdatePredictionContext();
}

void CClavier::OnSound() {
    // The member changes first; the button, when it exists, then shows the new state.
    speakKeys = speakKeys ? 0 : 1;
    platform::ui::FlashBorder(this);
    if (CommandPicture* sound = CommandPictureOf(*this, kSound))
        sound->SetPicture(speakKeys ? kSoundOnPicture : kSoundOffPicture);
}

// Each press moves on by one, from 0 up to 5 and then back to 0. Language n takes its dictionary
// position from entry n - 1 of the table.
void CClavier::OnLanguage() {
    int position = 0;
    if (languageIndex >= 0 && languageIndex <= 4) {
        languageIndex += 1;
        position = languageDictionaryIndex[static_cast<std::size_t>(languageIndex - 1)];
        // The prediction follows the keyboard's language: the French filters stay off for another language.
        g_keyboardLanguageIndex = languageIndex;
        // The index has already moved, but the flag and both combos stay as they were. From
        // language 0 with no dictionary for 1, the first press leaves the old flag and the second
        // tries 2.
        if (position < 1) {
            // That language's dictionary is absent: the next press goes on to the following language.
            if (PredictionSettingsWindow) PredictionSettingsWindow->OnDictionaryChange();
            return;
        }
    } else {
        languageIndex = 0;
        g_keyboardLanguageIndex = 0;
    }
    if (CommandPicture* flag = CommandPictureOf(*this, kLanguage))
        flag->SetPicture(kFlagPictures[static_cast<std::size_t>(languageIndex)]);
    if (KeyboardSettingsWindow) KeyboardSettingsWindow->SetCurSel(keyboardsetid::kDictionary, position);
    if (PredictionSettingsWindow) PredictionSettingsWindow->SetCurSel(predictid::kDictionaryCombo, position);
    // Called once the combo holds the new position, so the change is made for the right
    // dictionary.
    if (PredictionSettingsWindow) PredictionSettingsWindow->OnDictionaryChange();
}

// Gives 0 while the button does not exist.
int CClavier::LanguageFlagPicture() const {
    const CommandPicture* flag = CommandPictureOf(*this, kLanguage);
    return flag ? flag->Picture() : 0;
}

// Ignored before BuildKeys, so the settings window may call it at any time.
void CClavier::ShowSwitchPicture(int picture) {
    if (CommandPicture* sw = CommandPictureOf(*this, kSwitch)) sw->SetPicture(picture);
}

int CClavier::SwitchPicture() const {
    const CommandPicture* sw = CommandPictureOf(*this, kSwitch);
    return sw ? sw->Picture() : 0;
}

int CClavier::SoundPicture() const {
    const CommandPicture* sound = CommandPictureOf(*this, kSound);
    return sound ? sound->Picture() : 0;
}

// Index 85 is the last prediction label: the labels click by dwelling too, while the picture keys
// from 86 up do not. Empty slots are skipped.
void CClavier::SetDwell(bool on) {
    for (CButtonK* key : keys)
        if (key && key->index <= 85) key->dwellEnabled = on ? 1 : 0;
}

// Covers the same keys as SetDwell, so each key that can dwell has the chosen delay.
void CClavier::SetDwellDelay(double seconds) {
    for (CButtonK* key : keys)
        if (key && key->index <= 85) key->dwellDelay = seconds;
}

// Resets globals alone; the window keeps members such as target and languageIndex. Since
// TrackTarget compares the foreground with target, g_keyboardTarget stays 0 until a different
// window comes to the front.
void ResetKeyboardGlobals() {
    g_lastSpokenWord.clear();
    g_keyboardTarget = 0;
    g_deadKeyState = 0;
    g_scanStage = 0;
    g_scanRow = -1;
    g_scanChosenRow = -1;
    g_scanKeyPos = 0;
    g_scanWrapped = 0;
    g_scanRowLength.fill(0);
    g_scanHighlightedRow = 0;
    for (auto& row : g_scanRows)
        row.fill(0);
    g_scanEntryCount = 0;
}
