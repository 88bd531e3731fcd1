// The status bar: text panes, a link, separators, a progress bar, buttons and a slider, by id.
#pragma once

#include "platform/ui/command.h"

#include <QPointer>
#include <QStatusBar>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QContextMenuEvent;
class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;

namespace platform::ui {

class MdiFrame;

/// A status bar whose elements are addressed by id. Left-hand elements come in the order added; the
/// extended elements (AddPane, AddSlider) sit at the right end. Buttons, links and the slider send their
/// command id to the frame it is attached to.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    ~StatusBar() override;

    /// A text; id 0 for a text that is never addressed.
    QLabel* AddLabel(int id, const QString& text);
    /// A link: its click sends id (the frame opens the address, which the element keeps as its tooltip).
    QLabel* AddLink(int id, const QString& text, const QString& address);
    void AddSeparator();
    QProgressBar* AddProgressBar(int id, int width, int height, int minimum, int maximum);
    QToolButton* AddButton(int id, const QString& text, const QString& tooltip);
    /// A pane at the right end, as wide as widthText.
    QLabel* AddPane(int id, const QString& text, const QString& widthText);
    /// A slider at the right end, with minus and plus buttons when zoomButtons is set.
    QSlider* AddSlider(int id, int width, int minimum, int maximum, int position, bool zoomButtons);

    void SetPaneText(int id, const QString& text);
    QString PaneText(int id) const;
    void SetProgress(int id, int position);
    int Progress(int id) const;
    void SetSliderPos(int id, int position);
    int SliderPos(int id) const;
    QString LinkAddress(int id) const;
    QWidget* Element(int id) const;

    /// The user's actions (tests): a click on a button or link, a move of the slider.
    void Click(int id);
    void MoveSlider(int id, int position);

    /// Gives an element the name that the status bar's customisation menu (its right click) lists; elements
    /// whose name is empty or blank are not listed.
    void SetElementName(QWidget* element, const QString& name);
    /// The customisation menu at a screen position, through the dialog seam: the named elements, checked while
    /// shown; choosing one hides it, or shows it again.
    void ShowCustomisationMenu(const QPoint& globalPosition);

    void AttachTo(MdiFrame* frame);
    void SetCommandSink(std::function<void(int)> sink);
    /// Called with each command id just before the command is sent (the owner writes the slider's position).
    void SetBeforeCommand(std::function<void(int)> hook);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Send(int id);
    void Keep(int id, QWidget* widget, bool commandElement);

    std::map<int, QWidget*> m_elements;
    std::map<int, QString> m_links;
    std::vector<std::pair<QPointer<QWidget>, QString>> m_names;
    std::vector<std::unique_ptr<CommandElement>> m_commandElements;
    QPointer<MdiFrame> m_frame;
    std::function<void(int)> m_sink;
    std::function<void(int)> m_beforeCommand;
};

} // namespace platform::ui
