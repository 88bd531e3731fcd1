// Dockable panes: a pane with a tree of coloured items, and the task pane of grouped commands.
#pragma once

#include "platform/ui/command.h"

#include <QColor>
#include <QDockWidget>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QToolButton;

namespace platform::ui {

class MdiFrame;

/// A dockable pane with an id and a caption. Whether it may float and be closed is the program's choice.
class DockPane : public QDockWidget {
    Q_OBJECT
public:
    DockPane(int id, const QString& caption, QWidget* parent = nullptr);
    int PaneId() const { return m_id; }
    void SetCanFloat(bool canFloat);
    void SetCanClose(bool canClose);
    /// Docks the pane on a side of the frame.
    void DockTo(QMainWindow* frame, Qt::DockWidgetArea area);

private:
    int m_id;
};

/// A pane holding a tree control whose items carry a background colour and a number of the program's.
class TreePane : public DockPane {
    Q_OBJECT
public:
    TreePane(int id, const QString& caption, QWidget* parent = nullptr);
    QTreeWidget* Tree() const { return m_tree; }
    /// Adds an item (under parent, or at the top) with the program's number and background colour.
    QTreeWidgetItem* AddItem(const QString& text, int data, const QColor& background = QColor(),
                             QTreeWidgetItem* parent = nullptr);
    void Clear();
    /// The number of the selected item, or -1.
    int SelectedData() const;
    /// The user's click on an item (tests).
    void ClickItem(QTreeWidgetItem* item);

signals:
    /// An item was clicked: its number.
    void itemChosen(int data);

private:
    QTreeWidget* m_tree;
};

/// A pane of tasks in groups: each task has a text, a picture and the command it sends; groups and tasks
/// have a text colour and a colour under the mouse.
class TaskPane : public DockPane {
    Q_OBJECT
public:
    TaskPane(int id, const QString& caption, QWidget* parent = nullptr);
    ~TaskPane() override;
    /// A new group; returns its index.
    int AddGroup(const QString& title, const QColor& colour = QColor(), const QColor& hotColour = QColor());
    void AddTask(int group, const QString& text, const QIcon& icon, int commandId, const QColor& colour = QColor(),
                 const QColor& hotColour = QColor());
    void AddSeparator(int group);
    int GroupCount() const { return int(m_groups.size()); }
    /// The texts of a group's tasks, in order.
    QStringList TaskTexts(int group) const;
    /// The user's click on a task (tests): sends its command.
    void ClickTask(int group, int index);

    void AttachTo(MdiFrame* frame);
    void SetCommandSink(std::function<void(int)> sink);

private:
    struct Group {
        QVBoxLayout* layout;
        std::vector<QToolButton*> tasks;
    };
    void Send(int id);
    QWidget* m_body;
    QVBoxLayout* m_layout;
    std::vector<Group> m_groups;
    std::vector<std::unique_ptr<CommandElement>> m_commandElements;
    QPointer<MdiFrame> m_frame;
    std::function<void(int)> m_sink;
};

} // namespace platform::ui
