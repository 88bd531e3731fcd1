// A window built from a dialog template: controls by id, handlers by id and notification, timers by id.
#pragma once

#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/window_timers.h"

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QGridLayout;

namespace platform::ui {

class ColourButton;

/// The ids of the OK and Cancel buttons: a click on them with no handler of its own ends the dialog.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

/// Makes the control of the template kind "richedit". Without a factory it is the rich-edit layer's
/// platform::RichEdit; a program installs its own to give such controls a class of its own.
using RichEditFactory = std::function<QWidget*(QWidget* parent)>;
void SetRichEditFactory(RichEditFactory factory);

/// A dialog or modeless tool window built from a template. The derived class binds its handlers in its
/// constructor (BindMessageMap or On), then Create builds the controls and runs OnInitDialog. A tool window is
/// created once, hidden, and shown and hidden from then on: closing it hides it, it is never destroyed before
/// the program ends.
///
/// Setting a control from code (SetCheck, SetCurSel, SetText, SetPos, SetColour) never notifies, as with the
/// system's controls; only the user's actions do, and the Click, Choose, Type, Move and ChooseColour methods
/// that stand for them in tests.
class Dialog : public QDialog, public WindowTimers {
    Q_OBJECT
public:
    /// A dialog of the template "dialogs/<templateId>.json" (see SetResourceFolders).
    explicit Dialog(int templateId, QWidget* parent = nullptr);
    /// A dialog of a template given in code.
    explicit Dialog(DialogTemplate dialogTemplate, QWidget* parent = nullptr);
    ~Dialog() override;

    /// Builds the controls from the template (once) and runs OnInitDialog. Returns false when the template
    /// could not be found; the window then exists without controls.
    bool Create();
    bool IsCreated() const { return m_created; }
    int TemplateId() const { return m_templateId; }

    // ---- controls by id ----
    QWidget* Control(int id) const;
    template <class W> W* ControlAs(int id) const { return qobject_cast<W*>(Control(id)); }
    /// The kind of control id, or nothing when there is none.
    std::optional<ControlKind> KindOf(int id) const;
    /// The ids of every addressable control, in template order.
    std::vector<int> ControlIds() const { return m_order; }

    bool IsChecked(int id) const;
    void SetCheck(int id, bool checked);
    /// The text of a static, button, edit, combo (its edit field or current item), group box or rich edit.
    QString Text(int id) const;
    void SetText(int id, const QString& text);
    /// The same texts as code page 1252 bytes, as the programs keep them.
    std::string Text1252(int id) const;
    void SetText1252(int id, std::string_view text);
    /// A number in a control's text (as GetDlgItemInt); `ok` tells whether the text was a number.
    int Int(int id, bool* ok = nullptr) const;
    void SetInt(int id, int value);
    /// The current item of a combo, list or tab control; -1 for none.
    int CurSel(int id) const;
    void SetCurSel(int id, int index);
    int ItemCount(int id) const;
    QString ItemText(int id, int index) const;
    void AddItem(int id, const QString& text);
    void InsertItem(int id, int index, const QString& text);
    void RemoveItem(int id, int index);
    void ResetContent(int id);
    /// The index of the first item whose text is exactly `text`, or -1.
    int FindItem(int id, const QString& text) const;
    /// The position of a trackbar, spin control or progress bar.
    int Pos(int id) const;
    void SetPos(int id, int position);
    void SetRange(int id, int minimum, int maximum);
    QColor Colour(int id) const;
    void SetColour(int id, const QColor& colour);
    ColourButton* ColourButtonAt(int id) const;
    /// Puts the picture of a resource id into a picture or picture button.
    void SetPicture(int id, int pictureId);
    /// The text and background colours of a control (coloured labels and read-only fields); an invalid colour
    /// leaves that colour as the style draws it.
    void SetControlColours(int id, const QColor& text, const QColor& background);
    QColor ControlBackground(int id) const;
    QColor ControlTextColour(int id) const;
    void ShowControl(int id, bool visible);
    bool IsControlShown(int id) const;
    void EnableControl(int id, bool enabled);
    bool IsControlEnabled(int id) const;

    // ---- the user's actions (tests and keyboard drivers) ----
    /// A click: toggles a check box, checks a radio, flashes a picture button (its handler runs after the
    /// flash), then notifies Clicked.
    void Click(int id);
    /// Chooses item index of a combo, list or tab control and notifies SelChange.
    void Choose(int id, int index);
    /// Replaces the text of an edit or editable combo and notifies EditChange.
    void Type(int id, const QString& text);
    /// Moves a trackbar or spin control and notifies Scroll.
    void Move(int id, int position);
    /// Picks a colour on a colour button and notifies Clicked.
    void ChooseColour(int id, const QColor& colour);

    // ---- handlers ----
    using Handler = std::function<void()>;
    using RangeHandler = std::function<void(int id)>;
    void On(Notify code, int id, Handler handler);
    void OnRange(Notify code, int first, int last, RangeHandler handler);
    template <class T> void BindMessageMap(T* self, const MessageMap<T>& map) {
        for (const MessageMapEntry<T>& entry : map) {
            if (entry.handler) {
                auto member = entry.handler;
                On(entry.code, entry.first, [self, member] { (self->*member)(); });
            } else if (entry.rangeHandler) {
                auto member = entry.rangeHandler;
                OnRange(entry.code, entry.first, entry.last, [self, member](int id) { (self->*member)(id); });
            }
        }
    }
    /// Runs the handlers bound to (id, code); with none, OnNotify; for Clicked on kIdOk/kIdCancel with none,
    /// OnOK/OnCancel.
    void Notify(int id, platform::ui::Notify code);

    // ---- the window ----
    /// Shows the window and brings it to the front.
    void ShowWindow();
    /// Shows the window without taking the focus from the window that has it.
    void ShowNoActivate();
    void HideWindow();
    /// Keeps the window above the others (or not).
    void SetStayOnTop(bool onTop);
    bool IsStayOnTop() const;
    /// A window that never takes the focus (tool bars over other programs).
    void SetNoActivate(bool noActivate);
    /// Lets the pointer drag the window by any spot that no control takes (bars without a caption of their
    /// own). The window follows the pointer itself once it has moved past the drag distance: a window manager's
    /// move would hold the keyboard until it sees the button go up, and after a quick click that release has
    /// already gone to the window, so every key typed afterwards would be lost.
    void SetMovedByAnySpot(bool moved);
    /// Ends the dialog with a result: a modal dialog returns it from DoModal, a modeless one hides.
    void EndDialog(int result);
    /// Runs the dialog modally through the dialog seam (tests answer it); creates it first when needed.
    int DoModal();
    /// Centres a modal dialog whose owner is not shown on the screen, frame included (DoModal runs it).
    void PlaceOnScreenIfOwnerHidden();

protected:
    /// Runs once, after the controls are built.
    virtual void OnInitDialog() {}
    /// A notification that no handler took; returns true when handled.
    virtual bool OnNotify(int id, platform::ui::Notify code);
    virtual void OnOK();
    virtual void OnCancel();
    /// The close box; by default the same as Cancel.
    virtual void OnClose();
    void OnTimer(unsigned id) override;

    void reject() override;
    void accept() override;
    void closeEvent(QCloseEvent* event) override;
    /// The drag of SetMovedByAnySpot; a derived class that handles the mouse passes the events on here.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Binding {
        platform::ui::Notify code;
        int first;
        int last;
        RangeHandler handler;
    };

    void Build(const std::vector<ControlTemplate>& controls, QWidget* container, QGridLayout* grid);
    QWidget* MakeControl(const ControlTemplate& control, QWidget* container);
    void Register(const ControlTemplate& control, QWidget* widget);
    void Connect(const ControlTemplate& control, QWidget* widget);
    QButtonGroup* RadioGroup(QWidget* container, const QString& name);

    int m_templateId = 0;
    std::optional<DialogTemplate> m_template;
    bool m_created = false;
    int m_silent = 0; ///< above 0 while code sets a control, so that no notification goes out
    std::map<int, QWidget*> m_controls;
    std::map<int, ControlKind> m_kinds;
    std::vector<int> m_order;
    std::vector<Binding> m_bindings;
    std::map<std::pair<QWidget*, QString>, QButtonGroup*> m_radioGroups;
    // A drag by an empty spot: where the pointer and the window were at the press, and whether it has begun.
    struct SpotDrag {
        QPoint pointer;
        QPoint window;
        bool moving = false;
    };
    bool m_movedByAnySpot = false;
    std::optional<SpotDrag> m_spotDrag;
};

} // namespace platform::ui
