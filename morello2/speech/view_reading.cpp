// CMorello2View: the caret line that the reading code and the masks follow.
#include "morello2/app/morello2_view.h"

int CMorello2View::GetCaretLine() {
    activateWindow();
    setFocus();
    return LineFromChar(-1);
}
