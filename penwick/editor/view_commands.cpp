// The editor's remaining commands: choosing a suggestion by number, showing the program's windows, the reading
// tags of the context menu, the mouse buttons, the list under the caret and the fonts of the suggestion window.
#include "penwick/app/penwick_app.h"
#include "penwick/app/penwick_view.h"
#include "penwick/app/suggestion_windows.h"
#include "penwick/editor/reading_tags.h"
#include "platform/system/cp1252.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/menus.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace penwick {

namespace {

// Carries out the editor commands that deal with suggestions, reading tags and the mouse. A right
// click or the menu key opens the context menu, whose choice goes to OnCommand; OnEditorCommand
// handles the tag commands, locating tags afresh with FindReadingTags because each edit shifts
// positions. The suggestion part shows the window, places the list under the caret and stores the
// chosen fonts, using heights in twips, 20 to the point. Methods that edit tags remember the caret
// first and put it back, corrected for characters added or removed.
QColor ToColour(platform::ColorRef c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

platform::ColorRef FromColour(const QColor& c) {
    return platform::Rgb(c.red(), c.green(), c.blue());
}

QFont FontOf(const std::string& face, int points) {
    QFont font(platform::FromCp1252(face));
    font.setPointSize(std::max(points, 1));
    return font;
}

} // namespace

// ---- suggestions chosen by number, windows shown on demand ----

void CMorello2View::OnChooseSuggestion(int command) {
    // Numbered commands follow kChooseSuggestion1, which gives row 0. They do nothing while the
    // window is hidden.
    if (m_pSuggestionWindow && m_pSuggestionWindow->isVisible())
        m_pSuggestionWindow->ChooseSuggestion(command - viewcmd::kChooseSuggestion1, 0);
}

void CMorello2View::OnSuggestionListSelChange() {
    if (m_pSuggestionWindow) m_pSuggestionWindow->InsertSelectedSuggestion();
}

void CMorello2View::ShowSuggestionWindow() {
    g_letterTyped = 0;
    // The window is built on demand with the list's font, its height converted from twips to
    // points.
    if (!m_pSuggestionWindow) RecreateSuggestionWindow(m_listCharFormat.faceName, m_listCharFormat.heightTwips / 20);
    m_pSuggestionWindow->showNormal();
    m_pSuggestionWindow->ShowNoActivate();
    m_pSuggestionWindow->raise();
    m_suggestionsActive = 1;
    // Called by hand because no edit has taken place, and after the active flag is set so that it
    // runs with suggestions on.
    OnTextChanged();
}

void CMorello2View::ShowSuggestionConfig() {
    if (!m_pSuggestionConfig) return;
    QWidget* window = m_pSuggestionConfig.get();
    window->move(20, 400);
    m_pSuggestionConfig->ShowWindow();
    // The window is taller than the room under that place on most screens: it goes up until its last boxes and
    // buttons are on the screen (the top of the screen at most).
    const QScreen* screen = QGuiApplication::screenAt(QPoint(20, 400));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        // Measured after the window is shown, when its frame is part of the geometry.
        const QRect frame = window->frameGeometry();
        if (frame.bottom() > room.bottom()) {
            // The + 1 is there because QRect::bottom is the last row inside. With room from 0 to
            // 1039 and a frame 800 high at 400, the top becomes 1040 - 800 = 240.
            const int top = std::max(room.top(), room.bottom() + 1 - frame.height());
            window->move(window->x(), window->y() + top - frame.top());
        }
    }
}

void CMorello2View::ShowAbbreviations() {
    if (!m_pAbbreviationsDialog) return;
    m_pAbbreviationsDialog->showNormal();
    m_pAbbreviationsDialog->raise();
    m_pAbbreviationsDialog->activateWindow();
}

void CMorello2View::ShowSpeechSettings() {
    OpenSpeechSettings();
}

// ---- the list under the caret ----

void CMorello2View::PlaceSuggestionListAtCaret() {
    QListWidget* list = m_predictionListBox;
    if (!list || list->count() == 0) return;
    // 240 twips, 12 points, stand in when no list height is set.
    const int listHeight = m_listCharFormat.heightTwips > 0 ? m_listCharFormat.heightTwips : 240;
    list->setFont(FontOf(m_listCharFormat.faceName, listHeight / 20));
    ApplyCaretListColours();
    const QRect caret = cursorRect();
    const int textHeight = GetSelectionCharFormat().height > 0 ? GetSelectionCharFormat().height : 280;
    // Starting at 10 keeps a list of short words from becoming too narrow.
    int longest = 10;
    for (int i = 0; i < list->count(); ++i)
        longest = std::max(longest, static_cast<int>(list->item(i)->text().size()));
    // Width grows with the longest entry plus two characters: 18 characters at 240 twips give 20 *
    // 240 / 30 = 160.
    const int width = (longest + 2) * listHeight / 30;
    // Five rows at 240 twips give 5 * 24 * 1.05 = 126.
    const int height = static_cast<int>(std::lround(list->count() * (listHeight / 10) * 1.05));
    int x = caret.left();
    const int y = caret.top() + textHeight / 10;
    // A list that would pass the right edge is moved left, overhanging by 5: a width of 160 in a
    // viewport of 500 starts at 345.
    if (x + width > viewport()->width()) x = viewport()->width() - width + 5;
    list->resize(width, height);
    // The list is positioned in screen coordinates, while the caret is in those of the viewport.
    list->move(viewport()->mapToGlobal(QPoint(x, y)));
    list->update();
}

void CMorello2View::ApplyCaretListColours() {
    QListWidget* list = m_predictionListBox;
    if (!list || !m_pSuggestionConfig) return;
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, ToColour(m_pSuggestionConfig->listTextColour));
    palette.setColor(QPalette::Base, ToColour(m_pSuggestionConfig->listBackColour));
    list->setPalette(palette);
}

// ---- fonts of the suggestion window ----

void CMorello2View::ChooseSuggestionTextFont() {
    platform::ui::FontChoice initial;
    initial.font = FontOf(g_suggestionTextFontName, g_suggestionTextFontSize);
    initial.colour = ToColour(g_suggestionTextColour);
    const std::optional<platform::ui::FontChoice> chosen = platform::ui::ChooseFont(initial, true);
    if (!chosen) return;
    g_suggestionTextFontName = platform::ToCp1252(chosen->font.family());
    g_suggestionTextFontSize = std::max(chosen->font.pointSize(), 1);
    // A dialog result without a valid colour keeps the previous one.
    if (chosen->colour.isValid()) g_suggestionTextColour = FromColour(chosen->colour);
    if (m_pSuggestionWindow)
        if (QWidget* text = m_pSuggestionWindow->Control(CDialogDico::kCompletion))
            text->setFont(FontOf(g_suggestionTextFontName, g_suggestionTextFontSize));
}

void CMorello2View::ChooseSuggestionListFont() {
    platform::ui::FontChoice initial;
    initial.font = FontOf(m_listCharFormat.faceName, m_listCharFormat.heightTwips / 20);
    // A face this desktop has not ("Comic Sans MS") starts the dialog on the one that draws the list.
    initial.font.setFamily(QFontInfo(initial.font).family());
    if (const std::optional<platform::ui::FontChoice> chosen = platform::ui::ChooseFont(initial, false)) {
        if (m_predictionListBox) m_predictionListBox->setFont(chosen->font);
        m_listCharFormat.faceName = platform::ToCp1252(chosen->font.family());
        m_listCharFormat.heightTwips = std::max(chosen->font.pointSize(), 1) * 20;
    }
    // Runs even when the dialog was cancelled; the window is then rebuilt with the unchanged font.
    RecreateSuggestionWindow(m_listCharFormat.faceName, m_listCharFormat.heightTwips / 20);
    // The completion text has its own font, which must be set again on the rebuilt window.
    if (QWidget* text = m_pSuggestionWindow ? m_pSuggestionWindow->Control(CDialogDico::kCompletion) : nullptr)
        text->setFont(FontOf(g_suggestionTextFontName, g_suggestionTextFontSize));
}

// ---- reading tags ----

void CMorello2View::OnInsertTag(int command) {
    const std::string tag = TagForCommand(command);
    if (!tag.empty()) ReplaceSel(tag);
}

void CMorello2View::OnHideTags() {
    // The caret returns to the end of the old selection; shift counts the blanks inserted before
    // it.
    const int back = GetSel().max;
    int shift = 0;
    // A text that begins with a tag gets a blank in front, and two tags side by side a blank between them, so
    // that hiding them leaves something visible to click on.
    if (const std::vector<TagRange> tags = FindReadingTags(GetText()); !tags.empty() && tags.front().start == 0) {
        SetSel(0, 0);
        ReplaceSel(" ");
        if (back > 0) ++shift;
    }
    // Each pass inserts one blank and searches again, since the insertion makes the found
    // positions stale. It ends when no two tags touch: "<#1><#2>" becomes " <#1> <#2>".
    for (bool again = true; again;) {
        again = false;
        const std::vector<TagRange> tags = FindReadingTags(GetText());
        for (std::size_t i = 1; i < tags.size(); ++i)
            if (tags[i].start == tags[i - 1].end) {
                SetSel(tags[i].start, tags[i].start);
                ReplaceSel(" ");
                // Both sides are positions before this insertion. For "<#1><#2>" with the caret at
                // 8, the leading blank makes shift 1, then 5 < 9 makes it 2, and the caret ends at
                // 10, still after the last tag.
                if (tags[i].start < back + shift) ++shift;
                again = true;
                break;
            }
    }
    platform::CharFormat hidden;
    // Only the hidden attribute is masked, so a tag's colour or font survives hiding.
    hidden.mask = platform::kCfmHidden;
    hidden.effects = platform::kCfeHidden;
    for (const TagRange& tag : FindReadingTags(GetText()))
        for (int i = tag.start; i < tag.end; ++i)
            SetCharFormatRange(i, i + 1, hidden);
    SetSel(back + shift, back + shift);
    setFocus();
}

// Reveals the tags only; blanks inserted by OnHideTags stay in the text.
void CMorello2View::OnShowTags() {
    const int back = GetSel().max;
    platform::CharFormat shown;
    shown.mask = platform::kCfmHidden;
    shown.effects = 0;
    for (const TagRange& tag : FindReadingTags(GetText()))
        SetCharFormatRange(tag.start, tag.end, shown);
    SetSel(back, back);
    setFocus();
}

void CMorello2View::RemoveTagsOnce() {
    const std::vector<TagRange> tags = FindReadingTags(GetText());
    // From the last, so the earlier positions stay right.
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
        SetSel(tag->start, tag->end);
        ReplaceSel("");
    }
}

void CMorello2View::OnRemoveAllTags() {
    const int back = GetSel().max;
    int removedBefore = 0;
    // Counts only tags that end at or before the caret: in "ab<#5>cd" with the caret at 8, 4
    // characters go and it returns to 4.
    for (const TagRange& tag : FindReadingTags(GetText()))
        if (tag.end <= back) removedBefore += tag.end - tag.start;
    RemoveTagsOnce();
    // Removing a tag can join its neighbours into a new one: "<#<#1>5>" becomes "<#5>", which this
    // second pass removes.
    RemoveTagsOnce();
    SetSel(back - removedBefore, back - removedBefore);
    setFocus();
}

// ---- context menu and mouse ----

void CMorello2View::OnContextMenuAt(const QPoint& globalPosition) {
    const std::optional<platform::ui::MenuTemplate> menu = platform::ui::LoadMenuTemplate(viewcmd::kContextMenu);
    if (!menu || menu->items.empty()) return;
    // When the first entry has a submenu, its entries form the popup; otherwise the top-level
    // entries do.
    const std::vector<platform::ui::MenuItem>& items =
        menu->items.front().items.empty() ? menu->items : menu->items.front().items;
    // Owned here so that the menu is destroyed after use instead of piling up as a child of the
    // view.
    std::unique_ptr<QMenu> popup(platform::ui::BuildMenu(items, this));
    const int chosen = platform::ui::TrackPopupMenu(*popup, globalPosition);
    // 0 means the menu was closed without a choice.
    if (chosen != 0) OnCommand(chosen);
}

void CMorello2View::contextMenuEvent(QContextMenuEvent* event) {
    // The right button has opened the menu already (mousePressEvent).
    if (event->reason() == QContextMenuEvent::Mouse) return;
    OnContextMenuAt(event->globalPos());
}

void CMorello2View::mousePressEvent(QMouseEvent* event) {
    const int at = CharFromPos(event->pos());
    if (event->button() == Qt::RightButton) {
        // The caret moves before the menu opens, so a tag chosen there is inserted where the click
        // fell.
        SetSel(at, at);
        OnContextMenuAt(event->globalPos());
        platform::RichEdit::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const platform::CharRange selection = GetSel();
        const bool listEmpty = !m_pSuggestionWindow || m_pSuggestionWindow->RowCount() == 0;
        // With no suggestions listed, or a click at the start of the selection, there is no typed
        // word to abandon and the base class handles the click.
        if (at == selection.min || listEmpty) {
            platform::RichEdit::mousePressEvent(event);
            return;
        }
        // A click elsewhere leaves the word being typed.
        SetSel(at, at);
        g_letterTyped = 0;
        g_typedWord.clear();
        ResetSuggestionContext();
        // The window exists here, since listEmpty is true without one.
        m_pSuggestionWindow->ClearRows();
        m_pSuggestionWindow->completionText.clear();
        if (m_predictionListBox) {
            m_predictionListBox->clear();
            m_predictionListBox->hide();
        }
        return;
    }
    platform::RichEdit::mousePressEvent(event);
}

bool CMorello2View::OnEditorCommand(int id) {
    // Tag insertions are recognised by TagForCommand, so a new tag needs adding only there.
    if (!TagForCommand(id).empty()) {
        OnInsertTag(id);
        return true;
    }
    switch (id) {
    case viewcmd::kHideTags:
        OnHideTags();
        return true;
    case viewcmd::kShowTags:
        OnShowTags();
        return true;
    case viewcmd::kRemoveTags:
        OnRemoveAllTags();
        return true;
    case viewcmd::kIgnoreClose:
        // Reported as handled without doing anything, which stops the command here.
        return true;
    default:
        return false;
    }
}

} // namespace penwick
