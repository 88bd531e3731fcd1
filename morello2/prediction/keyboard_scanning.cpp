// The scanning of the on-screen keyboard: one switch chooses a row, then a key of it, as a timer on the main
// thread highlights the rows and then the keys one after the other.
#include "morello2/prediction/on_screen_keyboard.h"

#include "morello2/prediction/prediction_list.h"
#include "morello2/prediction/prediction_windows.h"
#include "platform/ui/controls.h"

#include <QTimer>

// 0 is idle, 1 steps through the rows, 2 steps through the keys of the chosen row.
int g_scanStage = 0;
// The row the next tick will light in stage 1, not the one lit now; -1 while no scan runs, which
// makes ScanTick return at once.
int g_scanRow = -1;
int g_scanChosenRow = -1;
// The position the next tick will light in stage 2; the key lit at the moment is one before it.
int g_scanKeyPos = 0;
// Set once the rows have been passed over and begun again, so that the second pass is the last.
int g_scanWrapped = 0;
std::array<int, 7> g_scanRowLength{};
int g_scanHighlightedRow = 0;
// Holds button indices, which are control ids less 500, so that an entry can index keys directly.
// Only the first g_scanRowLength entries of a row are current.
std::array<std::array<int, 88>, 7> g_scanRows{};
int g_scanEntryCount = 0;

namespace {

constexpr int kRows = 7;

bool Checked(int id) {
    return KeyboardSettingsWindow && KeyboardSettingsWindow->IsChecked(id);
}

bool AddWordShown() {
    return AddWordWindow && AddWordWindow->isVisible();
}

// Appends to a row and silently drops the entry once the row holds 88. The total count goes up
// only for entries really stored.
void Put(int row, int entry) {
    int& length = g_scanRowLength[static_cast<std::size_t>(row)];
    if (length >= static_cast<int>(g_scanRows[0].size())) return;
    g_scanRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(length)] = entry;
    ++length;
    ++g_scanEntryCount;
}

} // namespace

bool CClavier::ScanTimerRunning() const {
    return m_scanTimer->isActive();
}

int CClavier::ScanPeriodMs() const {
    return m_scanTimer->interval();
}

// Lights or clears the whole row in stage 1, where pos is ignored, and a single entry otherwise.
// The stage must still be the one in which the item was lit, so callers clear highlights before
// changing it. Positions out of range do nothing.
void CClavier::HighlightScanItem(int row, bool on, int pos) {
    if (row < 0 || row >= kRows) return;
    auto highlight = [this, on](int entry) {
        if (entry >= 0 && entry < kKeyboardButtonCount)
            if (CButtonK* key = keys[static_cast<std::size_t>(entry)]) key->SetScanHighlight(on);
    };
    if (g_scanStage == 1) {
        for (int k = 0; k < g_scanRowLength[static_cast<std::size_t>(row)]; ++k)
            highlight(g_scanRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)]);
        return;
    }
    if (pos < 0 || pos >= g_scanRowLength[static_cast<std::size_t>(row)]) return;
    highlight(g_scanRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(pos)]);
}

// One press ends the present stage and starts the next: from idle to rows, from rows to keys, and
// from keys, once the key has been sent, back to idle. The selection comes before the stage goes
// up because StopScanAndSelect acts on the stage that was running.
void CClavier::OnSwitch() {
    if (!Checked(2054)) return;
    StopScanAndSelect();
    if (g_scanRow < 7) ++g_scanStage;
    if (g_scanStage < 3)
        StartScan();
    else
        g_scanStage = 0;
}

void CClavier::StopScanAndSelect() {
    if (g_scanStage != 0) {
        // ScanTick has already moved past the lit key, so this steps back to it.
        --g_scanKeyPos;
        if (g_scanStage == 1)
            HighlightScanItem(g_scanHighlightedRow, false, 0);
        else
            HighlightScanItem(g_scanChosenRow, false, g_scanKeyPos);
        g_scanWrapped = 0;
        m_scanTimer->stop();
        g_scanRow = -1;
        g_scanHighlightedRow = 0;
        if (g_scanStage == 2) {
            // If the switch is pressed before the first key is lit, the position is now -1 and
            // nothing is sent.
            if (g_scanKeyPos >= 0 && g_scanChosenRow >= 0 && g_scanChosenRow < kRows &&
                g_scanKeyPos < g_scanRowLength[static_cast<std::size_t>(g_scanChosenRow)]) {
                const int entry =
                    g_scanRows[static_cast<std::size_t>(g_scanChosenRow)][static_cast<std::size_t>(g_scanKeyPos)];
                // The timer is stopped by now, so the key acts on a keyboard at rest. Entry 4
                // becomes 504, and entry 87 becomes the turbo picture, 587.
                OnKey(kFirstKeyId + entry);
            }
        } else {
            g_scanKeyPos = 0;
        }
    }
    if (g_scanStage >= 4) g_scanStage = 0;
}

// Rebuilds the rows for each stage, since suggestions and highlighted keys may have changed since
// the last one, then starts the timer. The first item lights after one full period.
void CClavier::StartScan() {
    g_scanEntryCount = 0;
    g_scanRowLength.fill(0);
    bool anySuggestion = false;
    for (int n = 0; n < kPredictionLabelCount; ++n)
        anySuggestion = anySuggestion || !g_predictionSuggestions[static_cast<std::size_t>(n)].empty();
    if ((showPredictions == 1 || AddWordShown()) && (anySuggestion || AddWordShown())) {
        if (AddWordShown()) {
            // Entered twice, the add-word picture fills two positions in stage 2 and so stays lit
            // for two ticks.
            Put(0, 86);
            Put(0, 86);
        }
        for (int n = 0; n < kPredictionLabelCount; ++n) {
            // Empty labels are left out when stepping through keys, so no tick is spent on them;
            // with two suggestions, only those two are offered. In stage 1 the whole row is lit
            // and they stay in.
            if (g_scanStage == 2 && g_predictionSuggestions[static_cast<std::size_t>(n)].empty()) continue;
            Put(0, 81 + n);
        }
    }
    bool anyHighlighted = false;
    for (int i = 0; i < kKeyboardKeyCount; ++i)
        anyHighlighted =
            anyHighlighted || (keys[static_cast<std::size_t>(i)] && keys[static_cast<std::size_t>(i)]->highlighted);
    const bool turboFirst = g_scanStage == 2 && Checked(1296) && anyHighlighted;
    const auto& rows = KeyboardRows();
    for (int r = 1; r < kRows && r < static_cast<int>(rows.size()); ++r) {
        // The highlighted keys of the row go in front and then appear again in their usual places,
        // so a likely key is reached sooner and the rest of the row keeps its order.
        if (turboFirst)
            for (int id : rows[static_cast<std::size_t>(r)])
                if (CButtonK* key = KeyOfId(id); key && key->highlighted) Put(r, id - kFirstKeyId);
        for (int id : rows[static_cast<std::size_t>(r)])
            Put(r, id - kFirstKeyId);
        if (r == 1) Put(r, 87);
    }
    if (g_scanEntryCount == 0) return;
    g_scanWrapped = 0;
    m_scanTimer->stop();
    // Seconds become milliseconds, rounded to the nearest: 1.25 gives 1250.
    m_scanTimer->setInterval(static_cast<int>(scanDelay * 1000.0f + 0.5f));
    g_scanRow = 0;
    g_scanHighlightedRow = 0;
    m_scanTimer->start();
}

// Moves the highlight one step: clears the item lit before, lights the next one, and remembers it
// so that a switch press can take it. When nothing is left to light, the scan returns to idle.
void CClavier::ScanTick() {
    if (g_scanRow < 0) return;
    if (g_scanRow >= 7 && g_scanWrapped == 0) {
        g_scanRow = 0;
        g_scanWrapped = 1;
    }
    bool anyHighlighted = false;
    for (int i = 0; i <= 85; ++i)
        anyHighlighted =
            anyHighlighted || (keys[static_cast<std::size_t>(i)] && keys[static_cast<std::size_t>(i)]->highlighted);
    auto rowHasHighlight = [this](int row) {
        for (int k = 0; k < g_scanRowLength[static_cast<std::size_t>(row)]; ++k) {
            const int entry = g_scanRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)];
            if (entry <= 85 && keys[static_cast<std::size_t>(entry)] &&
                keys[static_cast<std::size_t>(entry)]->highlighted)
                return true;
        }
        return false;
    };
    // With this option on, empty rows are passed over. In the first pass, from row 1 on, rows
    // without a highlighted key are passed over as well; row 0 is exempt, so the predictions are
    // still offered.
    if (Checked(1296) && g_scanRow < 7) {
        while (g_scanRow < 7 && g_scanRowLength[static_cast<std::size_t>(g_scanRow)] == 0)
            ++g_scanRow;
        if (g_scanWrapped == 0 && g_scanRow >= 1 && anyHighlighted) {
            while (g_scanRow < 7 && !rowHasHighlight(g_scanRow))
                ++g_scanRow;
        }
    }
    if (g_scanStage == 1)
        HighlightScanItem(g_scanHighlightedRow, false, 0);
    else
        HighlightScanItem(g_scanChosenRow, false, g_scanKeyPos - 1);
    // The first clear in stage 2 gets position -1, which HighlightScanItem ignores.
    bool keepPosition = false;
    bool stop = false;
    if (g_scanStage == 1) {
        if (g_scanRow < 7) {
            g_scanHighlightedRow = g_scanRow;
            HighlightScanItem(g_scanRow, true, 0);
            // Recorded as the row lights up, because g_scanRow moves on at once and no longer
            // names the lit row when the switch is pressed.
            g_scanChosenRow = g_scanRow;
            ++g_scanRow;
        } else {
            stop = true;
        }
    } else if (g_scanStage == 2) {
        if (g_scanChosenRow >= 0 && g_scanChosenRow < kRows &&
            g_scanKeyPos < g_scanRowLength[static_cast<std::size_t>(g_scanChosenRow)]) {
            HighlightScanItem(g_scanChosenRow, true, g_scanKeyPos);
            ++g_scanKeyPos;
            keepPosition = true;
        } else {
            // The keys of a row are gone through once; after the last one the scan ends and the
            // next press starts again with the rows.
            stop = true;
        }
    } else {
        stop = true;
    }
    if (stop) {
        m_scanTimer->stop();
        g_scanWrapped = 0;
        g_scanStage = 0;
        g_scanRow = -1;
    }
    // The position carries over only while stage 2 advances. Any other tick resets it, so the scan
    // of the next chosen row begins at its first key.
    if (!keepPosition) g_scanKeyPos = 0;
}
