// The colouring settings window (the three syllable colours, their highlights and three layout options) and the
// choice of complex sounds.
#pragma once

#include "penwick/app/control_ids.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace penwick {

class CMorello2View;

// "configuration": the colour buttons choose text colours 1 to 3 and highlight colours 1 to 3; the boxes
// switch double line spacing, double blanks and line numbering of the editor's text.
class CConfig : public QDialog, public ColouringSettingsIds {
    Q_OBJECT
public:
    explicit CConfig(CMorello2View& view, QWidget* parent = nullptr);
    // Shows the colours and options in force.
    void Refresh();
    // The colour choice of a button (1000, 1001, 1004 text; 1002, 1003, 1010 highlight).
    void OnChooseColour(int button);
    QCheckBox* Box(int id) const;
    QLineEdit* ColourEdit(int button) const;

private:
    CMorello2View& m_view;
    bool m_refreshing = false;
};

// "Selection des sons complexes": one box per sound, "Selectionner tout" and "Deselectionner tout".
class DialogSP : public QDialog, public SoundChoiceIds {
    Q_OBJECT
public:
    explicit DialogSP(QWidget* parent = nullptr);
    void Refresh();
    void OnSelectAll();
    void OnDeselectAll();
    // The box of sound 1 .. 34.
    QCheckBox* SoundBox(int sound) const { return m_boxes[sound]; }
    QCheckBox* Box(int id) const;

private:
    std::array<QCheckBox*, 35> m_boxes{};
    bool m_refreshing = false;
};

} // namespace penwick
