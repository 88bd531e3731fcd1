// The named documents: found again by the title of the most recently created document, created otherwise.
#include "morello2/documents/named_documents.h"

#include "morello2/app/morello2_app.h"
#include "morello2/app/morello2_doc.h"
#include "morello2/app/morello2_view.h"
#include "morello2/documents/document_kinds.h"
#include "morello2/frame/main_frame.h"
#include "platform/system/cp1252.h"

#include <map>

namespace {

// Looks only at the last document of the frame's list: an older one with the same name is passed
// over and a new one is made. Null comes back when there is no main frame or no edit view.
CMorello2View* ShowNamedDocument(const char* documentName) {
    if (!g_mainFrame) return nullptr;
    const QString name = platform::FromCp1252(documentName);
    const std::vector<platform::ui::Document*> documents = g_mainFrame->Documents();
    // A part match is enough, so a title with something added around the name is still recognised.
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
    // The new document is reached through the active edit view, so this has to come after the
    // creation and the activation above.
    CMorello2View* view = GetActiveEditView();
    if (!view) return nullptr;
    if (CMorello2Doc* doc = view->GetDocument()) doc->SetTitle(name);
    // The name is kept on the view as well as in the title, because ShowNamesakesApart groups
    // views by this field and compares the title with it.
    view->documentName = documentName;
    return view;
}

// The name of the file a view came from, with its extension: the file's own name, or, for a text whose saving
// goes beside its source ("x.odt.rtf"), the source's name. Empty when it says no more than the document's name.
std::string NameWithExtension(const CMorello2View& view) {
    std::string name = view.fileTitle;
    if (name.empty()) {
        name = FileNameOfPath(view.filePath);
        // For "x.odt.rtf" the stem is "x.odt", which holds a dot, so the name becomes "x.odt". For
        // "x.rtf" the stem is "x" and the name stays whole.
        const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
        if (platform::ToLower1252(name.substr(stem.size())) == ".rtf" && stem.find('.') != std::string::npos)
            name = stem;
    }
    const std::string lowerName = platform::ToLower1252(name);
    const std::string lowerDocument = platform::ToLower1252(view.documentName);
    // With the document name "x", "x.odt" passes; "x" is no longer than it and "y.odt" does not
    // begin with it, so both give an empty result.
    if (view.documentName.empty() || lowerName.size() <= lowerDocument.size() ||
        lowerName.compare(0, lowerDocument.size(), lowerDocument) != 0)
        return {};
    return name;
}

} // namespace

void ShowNamesakesApart() {
    if (!g_mainFrame) return;
    // Two passes are needed: the counts must be complete before the first title is judged.
    std::vector<std::pair<CMorello2View*, CMorello2Doc*>> views;
    std::map<std::string, int> namesakes;
    for (platform::ui::Document* document : g_mainFrame->Documents()) {
        auto* doc = dynamic_cast<CMorello2Doc*>(document);
        CMorello2View* view = doc ? doc->GetView() : nullptr;
        if (!view || view->documentName.empty()) continue;
        views.emplace_back(view, doc);
        ++namesakes[platform::ToLower1252(view->documentName)];
    }
    for (const auto& [view, doc] : views) {
        const std::string extended = NameWithExtension(*view);
        if (extended.empty()) continue;
        // Only a tab still showing the bare name is changed, so running this again leaves tabs
        // already extended, or titled otherwise, as they are.
        if (namesakes[platform::ToLower1252(view->documentName)] > 1 &&
            doc->Title() == platform::FromCp1252(view->documentName))
            doc->SetTitle(platform::FromCp1252(extended));
    }
}

CMorello2View* ShowReadingDocument() {
    return ShowNamedDocument(kReadingDocumentName);
}

CMorello2View* ShowProfileDocument() {
    return ShowNamedDocument(kProfileDocumentName);
}
