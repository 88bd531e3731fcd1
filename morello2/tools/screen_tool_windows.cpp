// The pointers of the tool windows of speech recognition and the screen tools, and the OCR zone.
#include "morello2/tools/screen_tool_windows.h"

CCABR2* RecognitionSettingsWindow = nullptr;
CDialSuppr* OcrSettingsWindow = nullptr;
CCDelayOpen* DelayOpenWindow = nullptr;
CCalc2* CalculatorWindow = nullptr;
CColorcue* PrompterColourWindow = nullptr;
CCOMMA* RecognitionBar = nullptr;
DialogHook* OcrZoneWindow = nullptr;
CDialogLoupe* MagnifierWindow = nullptr;
CCue* PrompterWindow = nullptr;

OcrZoneRect g_ocrZoneRect;

void ResetScreenToolState() {
    g_ocrZoneRect = {};
    ResetDictationBarState();
}
