// Panes and small controls: the quick-access task pane, an edit that takes a dropped file, a coloured read-only
// edit and the "Enregistrement" notice.
#pragma once

#include "platform/richedit/formats.h"

#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>

#include <string>
#include <vector>

class QTreeWidget;
class CMainFrame;

// The editors the task pane offers, as found on this system.
struct InstalledEditors {
    bool word = false;
    bool libreOffice = false;
    bool openOffice = false;
    bool oneNote = false;
};
// LibreOffice and OpenOffice by their programs on the path; Word and OneNote do not exist on Linux.
InstalledEditors DetectEditors();

// One entry of the task pane: a task (name, icon index, command) or a separator.
struct PaneTask {
    std::string name; // UTF-8
    int icon = 0;
    int command = 0;
    bool separator = false;
};
struct PaneGroup {
    std::string name; // UTF-8
    platform::ColorRef colour = 0;
    platform::ColorRef hotColour = 0;
    std::vector<PaneTask> tasks;
};
// The groups of the pane for the editors found.
std::vector<PaneGroup> TaskPaneGroups(const InstalledEditors& editors);

// The dockable pane "Accès rapides": each task sends its command to the frame like a ribbon button.
class CTaskPane : public QDockWidget {
    Q_OBJECT
public:
    explicit CTaskPane(CMainFrame& frame, const InstalledEditors& editors = DetectEditors());
    QTreeWidget& Tasks() { return *m_tasks; }
    const InstalledEditors& Editors() const { return m_editors; }

private:
    QTreeWidget* m_tasks;
    InstalledEditors m_editors;
};

// An edit that takes the first file (or folder, in folder mode) dropped on it as its text.
class CDropEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CDropEdit(QWidget* parent = nullptr);
    void SetFolderMode(bool folders) { m_folders = folders; }
    // The drop's work: the first path is taken when it is of the kind the control wants.
    void TakeDroppedPaths(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_folders = false;
};

// A read-only edit in its own text and background colours.
class CReadOnlyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CReadOnlyEdit(QWidget* parent = nullptr);
    void SetBkColor(platform::ColorRef colour);
    void SetTextColor(platform::ColorRef colour);
    bool HasBackgroundBrush() const { return m_hasBackground; }

private:
    void ApplyColours();
    platform::ColorRef m_text = 0;
    platform::ColorRef m_background = 0;
    bool m_hasBackground = false;
};

// The "Enregistrement" notice (dialog 186), created once and shown while a recording runs.
class Enreg : public QDialog {
    Q_OBJECT
public:
    explicit Enreg(QWidget* parent = nullptr);
};
