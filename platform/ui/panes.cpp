// Dockable panes: the tree pane and the task pane.
#include "platform/ui/panes.h"

#include "platform/ui/mdi.h"

#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform::ui {
namespace {

// Builds dockable panes whose content reports the user's clicks as numbers: the tree pane emits
// the number stored in an item, the task pane sends a command id. Each task gets a button plus a
// TaskElement, through which the frame's command updates enable or disable that button. The pane
// owns the elements while the frame is only handed raw pointers, so they are registered on
// attachment and unregistered before they die. Clicks go to the attached frame, or to the sink
// when there is none.
class TaskElement : public CommandElement {
public:
    TaskElement(int id, QToolButton* button) : m_id(id), m_button(button) {}
    int CommandId() const override { return m_id; }
    void ApplyCommandState(const CommandUI& ui) override {
        // The guarded pointer turns null if Qt deletes the button before this element. When the
        // update set no enabled state, the button keeps the one it has.
        if (m_button && ui.enabled()) m_button->setEnabled(*ui.enabled());
    }

private:
    int m_id;
    QPointer<QToolButton> m_button;
};

// Appends a rule only for a valid colour. The underline belongs to the hover rule, so a task
// without a hot colour gets neither under the mouse.
QString TaskStyle(const QColor& colour, const QColor& hot) {
    QString style = QStringLiteral("QToolButton { border: none; text-align: left; padding: 2px 4px; }");
    if (colour.isValid()) style += QStringLiteral("QToolButton { color: %1; }").arg(colour.name());
    if (hot.isValid())
        style += QStringLiteral("QToolButton:hover { color: %1; text-decoration: underline; }").arg(hot.name());
    return style;
}

} // namespace

DockPane::DockPane(int id, const QString& caption, QWidget* parent) : QDockWidget(caption, parent), m_id(id) {
    // QMainWindow::saveState and restoreState recognise dock widgets by object name, so the name
    // must be unique within the window and stay the same between runs: id 12 gives "pane_12".
    setObjectName(QStringLiteral("pane_%1").arg(id));
}

void DockPane::SetCanFloat(bool canFloat) {
    // Starts from the current features, so the closable and movable flags are kept.
    setFeatures(features().setFlag(QDockWidget::DockWidgetFloatable, canFloat));
}

void DockPane::SetCanClose(bool canClose) {
    setFeatures(features().setFlag(QDockWidget::DockWidgetClosable, canClose));
}

void DockPane::DockTo(QMainWindow* frame, Qt::DockWidgetArea area) {
    frame->addDockWidget(area, this);
}

TreePane::TreePane(int id, const QString& caption, QWidget* parent)
    : DockPane(id, caption, parent), m_tree(new QTreeWidget(this)) {
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    setWidget(m_tree);
    // The number is read from column 0, where AddItem stores it, whichever column was clicked.
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit itemChosen(item->data(0, Qt::UserRole).toInt()); });
}

QTreeWidgetItem* TreePane::AddItem(const QString& text, int data, const QColor& background, QTreeWidgetItem* parent) {
    // Constructing the item with its parent or the tree appends it there and hands over ownership;
    // the returned pointer dangles after Clear().
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    if (background.isValid()) item->setBackground(0, background);
    return item;
}

void TreePane::Clear() {
    m_tree->clear();
}

int TreePane::SelectedData() const {
    QTreeWidgetItem* item = m_tree->currentItem();
    // An item stored with the number -1 cannot be told apart from no current item.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TreePane::ClickItem(QTreeWidgetItem* item) {
    if (!item) return;
    m_tree->setCurrentItem(item);
    // setCurrentItem does not emit itemClicked, so the signal is raised by hand to reach the same
    // handler as a mouse click, which emits itemChosen.
    emit m_tree->itemClicked(item, 0);
}

TaskPane::TaskPane(int id, const QString& caption, QWidget* parent) : DockPane(id, caption, parent) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget(scroll);
    m_body->setObjectName(QStringLiteral("TaskPaneBody"));
    // The selector names the body, because a plain background rule would also cascade to the
    // labels and buttons inside it.
    m_body->setStyleSheet(QStringLiteral("QWidget#TaskPaneBody { background: #fbfbfb; }"));
    m_layout = new QVBoxLayout(m_body);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(8);
    // This trailing stretch takes the spare height and keeps the groups at the top; AddGroup
    // relies on it being the last layout item.
    m_layout->addStretch(1);
    scroll->setWidget(m_body);
    setWidget(scroll);
}

TaskPane::~TaskPane() {
    // Runs before the members are destroyed, so the frame is not left holding pointers to deleted
    // elements. m_frame is null when the frame was destroyed first.
    if (m_frame)
        for (auto& element : m_commandElements)
            m_frame->UnregisterCommandElement(element.get());
}

int TaskPane::AddGroup(const QString& title, const QColor& colour, const QColor& hotColour) {
    auto* box = new QWidget(m_body);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* heading = new QLabel(title, box);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    QString style = QStringLiteral("border-bottom: 1px solid #d8d8d8; padding: 2px 0;");
    if (colour.isValid()) style += QStringLiteral("color: %1;").arg(colour.name());
    heading->setStyleSheet(style);
    Q_UNUSED(hotColour);
    layout->addWidget(heading);
    // Inserts just before the stretch: the first group sees a count of 1 and goes to index 0, the
    // second sees 2 and goes to index 1.
    m_layout->insertWidget(m_layout->count() - 1, box);
    m_groups.push_back({layout, {}});
    return int(m_groups.size()) - 1;
}

void TaskPane::AddTask(int group, const QString& text, const QIcon& icon, int commandId, const QColor& colour,
                       const QColor& hotColour) {
    if (group < 0 || group >= int(m_groups.size())) return;
    auto* task = new QToolButton(m_body);
    task->setText(text);
    task->setIcon(icon);
    task->setIconSize(QSize(16, 16));
    task->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    task->setAutoRaise(true);
    task->setCursor(Qt::PointingHandCursor);
    task->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    task->setStyleSheet(TaskStyle(colour, hotColour));
    // Send picks the destination at click time, so tasks added before AttachTo or SetCommandSink
    // still follow the later choice.
    connect(task, &QToolButton::clicked, this, [this, commandId] { Send(commandId); });
    m_groups[size_t(group)].layout->addWidget(task);
    m_groups[size_t(group)].tasks.push_back(task);
    m_commandElements.push_back(std::make_unique<TaskElement>(commandId, task));
    // Tasks added before a frame is attached are registered by AttachTo instead, so both orders
    // work.
    if (m_frame) m_frame->RegisterCommandElement(m_commandElements.back().get());
}

void TaskPane::AddSeparator(int group) {
    if (group < 0 || group >= int(m_groups.size())) return;
    auto* line = new QFrame(m_body);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #e6e6e6;"));
    // The line is not recorded in tasks, so it takes no index: in task, separator, task, the
    // second task has index 1.
    m_groups[size_t(group)].layout->addWidget(line);
}

QStringList TaskPane::TaskTexts(int group) const {
    QStringList texts;
    if (group >= 0 && group < int(m_groups.size()))
        for (QToolButton* task : m_groups[size_t(group)].tasks)
            texts << task->text();
    return texts;
}

void TaskPane::ClickTask(int group, int index) {
    if (group < 0 || group >= int(m_groups.size()) || index < 0 || index >= int(m_groups[size_t(group)].tasks.size()))
        return;
    // click() emits the button's clicked signal and does nothing on a disabled button, so a task
    // disabled by a command update sends no command.
    m_groups[size_t(group)].tasks[size_t(index)]->click();
}

// The frame must not be null once tasks exist, since it is dereferenced for each of them.
void TaskPane::AttachTo(MdiFrame* frame) {
    m_frame = frame;
    for (auto& element : m_commandElements)
        frame->RegisterCommandElement(element.get());
}

void TaskPane::SetCommandSink(std::function<void(int)> sink) {
    m_sink = std::move(sink);
}

void TaskPane::Send(int id) {
    // An attached frame takes precedence over the sink. If the frame is destroyed, m_frame turns
    // null and later clicks reach the sink; with neither, the command is dropped.
    if (m_frame)
        m_frame->SendCommand(id);
    else if (m_sink)
        m_sink(id);
}

} // namespace platform::ui
