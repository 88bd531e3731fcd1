// The pointers of the tool windows of speech recognition and the screen tools, and the OCR zone.
#include "morello2/tools/screen_tool_windows.h"

platform::ui::LazyWindow<CCABR2> RecognitionSettingsWindow;
platform::ui::LazyWindow<CDialSuppr> OcrSettingsWindow;
platform::ui::LazyWindow<CCDelayOpen> DelayOpenWindow;
platform::ui::LazyWindow<CCalc2> CalculatorWindow;
platform::ui::LazyWindow<CColorcue> PrompterColourWindow;
platform::ui::LazyWindow<CCOMMA> RecognitionBar;
platform::ui::LazyWindow<DialogHook> OcrZoneWindow;
platform::ui::LazyWindow<CDialogLoupe> MagnifierWindow;
platform::ui::LazyWindow<CCue> PrompterWindow;

OcrZoneRect g_ocrZoneRect;

void ResetScreenToolState() {
    g_ocrZoneRect = {};
    ResetDictationBarState();
}
