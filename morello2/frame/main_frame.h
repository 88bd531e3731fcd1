// CMainFrame: the main window of Morello2 with its tabbed documents, its timers by id and the ribbon's state.
#pragma once

#include "morello2/frame/ribbon_controls.h"
#include "platform/ui/mdi.h"

class CMorello2View;
class CMainFrame;

// The frame pointer stored by the frame's constructor; null before and after the frame's life.
extern CMainFrame* g_mainFrame;

// ---- reading masks (ribbon mask commands) ----
extern int g_readingMaskOn;     // a mask is chosen
extern int g_readingMaskByWord; // 1 word mask, 0 line mask

// ---- configuration ----
extern int g_configurationSaveEnabled; // saving the configuration is refused until the delayed start-up ran

// Puts the frame group back to its start values (tests).
void ResetFrameGlobals();

// Frame timer ids armed by the editor.
inline constexpr unsigned kTimerDelayedStart = 222;
inline constexpr unsigned kTimerWorkBackup = 333;
inline constexpr unsigned kTimerRefresh = 888;
inline constexpr unsigned kTimerWatch = 7777;

class CMainFrame : public platform::ui::MdiFrame {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The ribbon's combos and colour buttons.
    RibbonControls& Ribbon() { return m_ribbon; }

    // True once the first view's initial update has shown (or left hidden) the frame.
    bool WasShown() const { return m_shown; }
    void MarkShown() { m_shown = true; }

    // Writes the general configuration file; refused until the delayed start-up read it.
    virtual void SaveDefaultConfiguration();

    // Takes the reading masks off every view; with restore, the views get their colours back.
    virtual void ResetReadingMasks(bool restore);

    // The frame's close: closes the documents (each asked about saving) and then the window.
    virtual void OnClose();

    // The delayed start-up of timer 222 (hides the splash screen, enables configuration saving).
    virtual void DelayedStartUp();

    // Called by OnTimer for every tick; the frame's timer work.
    void OnTimer(unsigned id) override;

    // Commands reach the editor view of the current document window first, also while the MDI area reports no
    // active window (a display without window manager never activates one).
    bool HandleCommand(int id) override;
    bool HandleUpdate(platform::ui::CommandUI& ui) override;
    bool HasCommandHandler(int id) const override;

signals:
    // Timer 222 ran.
    void DelayedStartUpDone();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RibbonControls m_ribbon;
    bool m_shown = false;
};

// The editor view of the active document window, or null.
CMorello2View* GetActiveEditView();
