// The pointers of the tool windows of documents and the web.
#include "morello2/documents/document_windows.h"

DialogProgress* UpdateProgressWindow = nullptr;
CHTMLDialog* WebBrowserWindow = nullptr;
CWebUrl* WebPageWindow = nullptr;
