// Penwick's application object, its document and its editor frame, which stays hidden until the user opens it.
#pragma once

#include "penwick/app/control_ids.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <string>

class QComboBox;
class QToolBar;

namespace penwick {

class CMorello2View;

// The document of the editor: the text of the view, stored as RTF by the editor's file commands.
class CMorello2Doc {
public:
    CMorello2Doc() = default;
};

// The editor frame: a tool bar with the font name and size combos (3016, 3017), a status bar, the view.
// Closing it runs the view's close command instead of closing.
class CEditorFrame : public QMainWindow, public EditorFrameIds {
    Q_OBJECT
public:
    explicit CEditorFrame(QWidget* parent = nullptr);
    ~CEditorFrame() override;

    CMorello2View* GetEditView() const { return m_view; }
    void SetView(CMorello2View* view);
    QComboBox* FontCombo() const { return m_fontCombo; }
    QComboBox* SizeCombo() const { return m_sizeCombo; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_fontCombo = nullptr;
    QComboBox* m_sizeCombo = nullptr;
    CMorello2View* m_view = nullptr;
};

// The application: start-up in order (program folder, document, hidden frame, view, delayed start-up).
class CMorello2App {
public:
    CMorello2App();
    ~CMorello2App();

    // False when the program cannot start (it then ends silently).
    bool InitInstance();
    void ExitInstance();

    CEditorFrame* MainFrame() const { return m_frame.get(); }
    CMorello2View* View() const;

private:
    std::unique_ptr<CMorello2Doc> m_document;
    std::unique_ptr<CEditorFrame> m_frame;
};

// The face names found when the frame was created (at most 1000).
inline constexpr int kFontNamesLimit = 1000;
extern QStringList g_fontNames;
extern std::string g_currentFontName; // the font chosen in the frame's combos, 1252
extern int g_currentFontSize;         // points

} // namespace penwick
