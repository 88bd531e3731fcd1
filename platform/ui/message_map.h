// Handlers bound to control notifications by control id, written as a table the way a message map reads.
#pragma once

#include <vector>

namespace platform::ui {

/// What a control reports.
enum class Notify {
    Clicked,       ///< buttons, check boxes, radios, picture buttons (after their flash), colour buttons (a
                   ///< colour was chosen)
    DoubleClicked, ///< list boxes
    SelChange,     ///< combos, drop-down lists, list boxes, tab controls: the user chose another item
    EditChange,    ///< edits and the edit field of combos: the user changed the text
    Scroll,        ///< trackbars and spin controls: the user moved the position
    KillFocus,     ///< edits: the focus left the control
};

/// One entry of a message map of class T: a notification of one control id, or of a range of ids, bound to a
/// member function. Range handlers get the id of the control that notified.
template <class T> struct MessageMapEntry {
    Notify code;
    int first;
    int last;
    void (T::*handler)() = nullptr;
    void (T::*rangeHandler)(int) = nullptr;

    MessageMapEntry(Notify c, int id, void (T::*h)()) : code(c), first(id), last(id), handler(h) {}
    MessageMapEntry(Notify c, int firstId, int lastId, void (T::*h)(int))
        : code(c), first(firstId), last(lastId), rangeHandler(h) {}
};

/// A message map: the entries of one class, looked up in order.
template <class T> using MessageMap = std::vector<MessageMapEntry<T>>;

} // namespace platform::ui
