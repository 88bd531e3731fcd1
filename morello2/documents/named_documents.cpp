// The named documents: found again by the title of the most recently created document, created otherwise.
#include "morello2/documents/named_documents.h"

#include "morello2/app/morello2_app.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/cp1252.h"

namespace {

CMorello2View* ShowNamedDocument(const char* documentName) {
    if (!g_mainFrame) return nullptr;
    const QString name = platform::FromCp1252(documentName);
    const std::vector<platform::ui::Document*> documents = g_mainFrame->Documents();
    if (!documents.empty() && documents.back()->Title().contains(name)) {
        platform::ui::Document* document = documents.back();
        if (!document->Views().empty()) {
            auto* view = dynamic_cast<CMorello2View*>(document->Views().front());
            if (view) g_mainFrame->ActivateView(view);
            return view;
        }
    }
    if (CMorello2App* app = CMorello2App::Instance())
        app->NewDocumentWithDefaults();
    else
        g_mainFrame->NewDocument();
    g_mainFrame->activateWindow();
    CMorello2View* view = GetActiveEditView();
    if (!view) return nullptr;
    if (CMorello2Doc* doc = view->GetDocument()) doc->SetTitle(name);
    view->documentName = documentName;
    return view;
}

} // namespace

CMorello2View* ShowReadingDocument() {
    return ShowNamedDocument(kReadingDocumentName);
}

CMorello2View* ShowProfileDocument() {
    return ShowNamedDocument(kProfileDocumentName);
}
