// The profile panel inside the profiles window: the font row and 35 rows of value combos, colour buttons and
// colour flags for the current profile's adaptations; every change is written into the records and saved.
#pragma once

#include "platform/ui/dialog.h"

class QScrollArea;

class CDlgScrollable : public platform::ui::Dialog {
public:
    static constexpr int kRows = 35;
    static constexpr int kLabel = 2500, kValue = 2600, kText1 = 2700, kUseText = 2750, kBack1 = 2800, kUseBack = 3600,
                         kText2 = 3100, kText3 = 3200, kBack2 = 3400, kBack3 = 3500;
    static constexpr int kOpenDyslexic = 1618, kAccessibleDfA = 1619, kAlphas = 1620, kDysCaption = 1621,
                         kFontCombo = 22760, kFontSize = 13132, kFontStyle = 13051, kFontUseText = 31108,
                         kFontText = 31106, kFontUseBack = 31110, kFontBack = 31109, kSeparator = 13112,
                         kSeparatorCaption = 1600;
    // The heads "Couleurs du Texte" and "Couleurs du Surlignage" over the colour columns, addressed only to keep
    // them from widening their columns.
    static constexpr int kTextHead = 1690, kBackHead = 1691;

    // Builds the panel as a scrolling child of the profiles window.
    explicit CDlgScrollable(platform::ui::Dialog* parent);

    void ShowRow(int mode, int row);
    void HideRows();
    void HideHeader();
    void Refresh();
    void SyncFontFlags();
    QScrollArea* ScrollArea() const { return m_scroll; }

private:
    void OnValue(int p);
    void OnUseFlag(int p, bool text);
    void OnColour(int id);
    void OnFontChange();
    void OnDysFont(int id);
    // The row of the current profile shown at panel position p (the last such row), or -1.
    int RowAt(int p) const;

    QScrollArea* m_scroll = nullptr;
};
