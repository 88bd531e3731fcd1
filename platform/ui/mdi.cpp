// MDI frame, child frames, documents, views and the recent-file list.
#include "platform/ui/mdi.h"

#include "platform/ui/dialog_service.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace platform::ui {
namespace {

// The update handlers run after what may change a command's state, at most this often; nothing runs them while
// nothing happens, so an idle program sleeps.
constexpr int kIdleUpdateMs = 250;

// Tells the frame of every event that may change a command's state. Paints, layouts and the frame's own update
// timer are not such events (an update that repaints a button must not call for another update), nor is the
// caret's blinking.
class ActivityWatch : public QObject {
public:
    ActivityWatch(MdiFrame* frame, QTimer* ownTimer) : QObject(frame), m_frame(frame), m_ownTimer(ownTimer) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Timer:
            if (watched == m_ownTimer || IsCaretBlink(watched)) break;
            m_frame->NoteActivity();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::Clipboard:
        case QEvent::MetaCall:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::ApplicationStateChange:
            m_frame->NoteActivity();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The text controls blink their caret with a timer of their own; it changes no command's state.
    static bool IsCaretBlink(QObject* watched) {
        return std::strcmp(watched->metaObject()->className(), "QWidgetTextControl") == 0;
    }
    MdiFrame* m_frame;
    QTimer* m_ownTimer;
};

QString SamePathKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

// ---- recent files ----

RecentFileList::RecentFileList(ProfileStore* store, int capacity, QString section)
    : m_store(store), m_capacity(std::max(1, capacity)), m_section(std::move(section)) {
    Load();
}

void RecentFileList::SetStore(ProfileStore* store) {
    m_store = store;
    Load();
}

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty()) return;
    const QString key = SamePathKey(path);
    for (int i = int(m_paths.size()) - 1; i >= 0; --i)
        if (SamePathKey(m_paths[i]) == key) m_paths.removeAt(i);
    m_paths.prepend(path);
    while (m_paths.size() > m_capacity)
        m_paths.removeLast();
    Save();
}

void RecentFileList::Remove(int index) {
    if (index < 0 || index >= m_paths.size()) return;
    m_paths.removeAt(index);
    Save();
}

QString RecentFileList::At(int index) const {
    if (index < 0 || index >= m_paths.size()) return {};
    return m_paths[index];
}

void RecentFileList::Load() {
    m_paths.clear();
    if (!m_store) return;
    for (int i = 1; i <= m_capacity; ++i) {
        const QString path = m_store->ReadString(m_section, QStringLiteral("File%1").arg(i));
        if (!path.isEmpty() && !m_paths.contains(path)) m_paths << path;
    }
}

void RecentFileList::Save() const {
    if (!m_store) return;
    for (int i = 1; i <= m_capacity; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= m_paths.size())
            m_store->WriteString(m_section, key, m_paths[i - 1]);
        else
            m_store->Remove(m_section, key);
    }
}

// ---- views and documents ----

View::View() = default;

View::~View() {
    if (m_document) {
        auto& views = m_document->m_views;
        views.erase(std::remove(views.begin(), views.end(), this), views.end());
    }
    if (m_frame) m_frame->m_view = nullptr;
}

Document::Document() = default;

Document::~Document() {
    for (View* view : m_views)
        view->m_document = nullptr;
}

void Document::SetPathName(const QString& path, bool addToRecent) {
    m_path = path;
    SetTitle(QFileInfo(path).fileName());
    if (addToRecent && m_frame) m_frame->RecentFiles().Add(path);
}

void Document::SetTitle(const QString& title) {
    m_title = title;
    for (View* view : m_views)
        if (view->Frame()) view->Frame()->setWindowTitle(title);
}

void Document::UpdateAllViews(View* sender) {
    const auto views = m_views;
    for (View* view : views)
        if (view != sender) view->OnUpdate(sender);
}

bool Document::SaveModified() {
    if (!m_modified) return true;
    const QString name = m_title.isEmpty() ? QStringLiteral("Sans titre") : m_title;
    const Answer answer = MessageBox(QStringLiteral("Enregistrer les modifications de %1 ?").arg(name), QString(),
                                     MessageButtons::YesNoCancel, MessageIcon::Question);
    if (answer == Answer::No) return true;
    if (answer != Answer::Yes) return false;
    QString path = m_path;
    if (path.isEmpty()) path = GetSaveFileName(QStringLiteral("Enregistrer sous"), QString(), QString());
    if (path.isEmpty() || !OnSaveDocument(path)) return false;
    m_modified = false;
    return true;
}

// ---- child frames ----

ChildFrame::ChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
}

// The view is a child widget, deleted by QWidget's destructor once this frame is only a QWidget: it must not
// reach back into the frame then, also when the frame was closed and forgot it first.
ChildFrame::~ChildFrame() {
    if (m_view) m_view->m_frame = nullptr;
    if (auto* view = dynamic_cast<View*>(widget()); view && view->m_frame == this) view->m_frame = nullptr;
}

bool ChildFrame::QueryClose() {
    Document* document = m_view ? m_view->GetDocument() : nullptr;
    if (!document || document->Views().size() > 1) return true;
    return document->SaveModified();
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    if (m_view && !QueryClose()) {
        event->ignore();
        return;
    }
    if (m_view && m_mdiFrame) m_mdiFrame->ViewClosing(this);
    QMdiSubWindow::closeEvent(event);
}

// ---- the frame ----

namespace {

// The area leaves the next tab at its normal size when the maximised one goes: the active child fills its tab
// again once the area has finished with the closing one.
void FillActiveTabLater(QMdiArea* area) {
    QTimer::singleShot(0, area, [area] {
        QMdiSubWindow* active = area->activeSubWindow();
        if (!active) {
            const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::ActivationHistoryOrder);
            if (!windows.isEmpty()) active = windows.back();
        }
        if (active && !active->isMaximized()) active->showMaximized();
    });
}

} // namespace

MdiFrame::MdiFrame(QWidget* parent) : QMainWindow(parent), m_area(new QMdiArea(this)), m_idleTimer(new QTimer(this)) {
    m_area->setViewMode(QMdiArea::TabbedView);
    m_area->setTabsClosable(true);
    m_area->setTabsMovable(true);
    m_area->setDocumentMode(true);
    setCentralWidget(m_area);
    // The area reports null whenever the application window is not active (no window manager, focus on another
    // window): the active child stays the one last activated, as it does for the user.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window) SetActiveChild(window);
    });
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &MdiFrame::UpdateCommandUI);
    m_sinceUpdate.start();
    m_activityWatch = new ActivityWatch(this, m_idleTimer);
    qApp->installEventFilter(m_activityWatch);
    RequestIdleUpdate();
}

MdiFrame::~MdiFrame() {
    // The views go with the MDI area before the documents go: each document forgets its views, so it never
    // touches them once they are deleted.
    for (auto& document : m_documents) {
        for (View* view : document->m_views)
            view->m_document = nullptr;
        document->m_views.clear();
    }
    // The ribbon, the status bar and the panes unregister their elements as they go: they must go while this
    // frame's tables still exist, not later with the base class.
    m_idleTimer->stop();
    qApp->removeEventFilter(m_activityWatch);
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        delete child;
    m_elements.clear();
}

void MdiFrame::SetDocumentTemplate(DocumentTemplate documentTemplate) {
    m_template = std::move(documentTemplate);
}

Document* MdiFrame::Adopt(std::unique_ptr<Document> document, bool (*load)(Document&, const QString&),
                          const QString& path) {
    if (!document || !m_template.createView) return nullptr;
    document->m_frame = this;
    if (!load(*document, path)) return nullptr;
    Document* doc = document.get();
    m_documents.push_back(std::move(document));
    if (!path.isEmpty()) doc->SetPathName(path, true);
    View* view = m_template.createView(*doc);
    if (!view) {
        Destroy(doc);
        return nullptr;
    }
    ChildFrame* frame = m_template.createFrame ? m_template.createFrame() : new ChildFrame;
    frame->m_mdiFrame = this;
    frame->m_view = view;
    view->m_frame = frame;
    view->m_document = doc;
    doc->m_views.push_back(view);
    frame->setWidget(view->Widget());
    frame->setWindowTitle(doc->Title());
    m_area->addSubWindow(frame);
    frame->showMaximized();
    m_area->setActiveSubWindow(frame);
    SetActiveChild(frame);
    view->OnInitialUpdate();
    RequestIdleUpdate();
    return doc;
}

Document* MdiFrame::NewDocument() {
    if (!m_template.createDocument) return nullptr;
    auto document = m_template.createDocument();
    if (document && document->Title().isEmpty())
        document->SetTitle(QStringLiteral("Document%1").arg(m_documents.size() + 1));
    return Adopt(
        std::move(document), [](Document& d, const QString&) { return d.OnNewDocument(); }, QString());
}

Document* MdiFrame::OpenDocument(const QString& path) {
    const QString key = SamePathKey(path);
    for (auto& document : m_documents)
        if (!document->PathName().isEmpty() && SamePathKey(document->PathName()) == key) {
            if (!document->Views().empty()) ActivateView(document->Views().front());
            m_recent.Add(path);
            return document.get();
        }
    if (!m_template.createDocument) return nullptr;
    return Adopt(
        m_template.createDocument(), [](Document& d, const QString& p) { return d.OnOpenDocument(p); }, path);
}

void MdiFrame::Destroy(Document* document) {
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [&](const auto& d) { return d.get() == document; });
    if (it == m_documents.end()) return;
    // Out of the list first: OnCloseDocument and the destructors may look at the documents left.
    std::unique_ptr<Document> owned = std::move(*it);
    m_documents.erase(it);
    owned.reset();
}

void MdiFrame::ViewClosing(ChildFrame* frame) {
    View* view = frame->m_view;
    if (!view) return;
    Document* document = view->m_document;
    frame->m_view = nullptr;
    if (m_lastActive == frame) {
        view->OnActivateView(false);
        m_lastActive = nullptr;
        ActivateNextChild(frame);
    }
    FillActiveTabLater(m_area);
    if (!document) return;
    const bool last = document->m_views.size() == 1;
    if (last) document->OnCloseDocument();
    auto& views = document->m_views;
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    view->m_document = nullptr;
    if (last) Destroy(document);
    RequestIdleUpdate();
}

bool MdiFrame::CloseDocument(Document* document, bool ask) {
    if (!document) return false;
    if (ask && !document->SaveModified()) return false;
    document->OnCloseDocument();
    const auto views = document->m_views;
    for (View* view : views) {
        ChildFrame* frame = view->m_frame;
        view->m_document = nullptr;
        if (frame) {
            frame->m_view = nullptr;
            if (m_lastActive == frame) {
                view->OnActivateView(false);
                m_lastActive = nullptr;
            }
            m_area->removeSubWindow(frame);
            frame->deleteLater();
        }
    }
    if (!m_lastActive) ActivateNextChild(nullptr);
    FillActiveTabLater(m_area);
    document->m_views.clear();
    Destroy(document);
    RequestIdleUpdate();
    return true;
}

bool MdiFrame::CloseAllDocuments(bool ask) {
    while (!m_documents.empty())
        if (!CloseDocument(m_documents.front().get(), ask)) return false;
    return true;
}

std::vector<Document*> MdiFrame::Documents() const {
    std::vector<Document*> out;
    for (const auto& document : m_documents)
        out.push_back(document.get());
    return out;
}

void MdiFrame::SetActiveChild(QMdiSubWindow* window) {
    if (window == m_lastActive) return;
    auto* previous = dynamic_cast<ChildFrame*>(m_lastActive.data());
    if (previous && previous->GetView()) previous->GetView()->OnActivateView(false);
    m_lastActive = window;
    auto* current = dynamic_cast<ChildFrame*>(window);
    if (current && current->GetView()) current->GetView()->OnActivateView(true);
    RequestIdleUpdate();
}

void MdiFrame::ActivateNextChild(QMdiSubWindow* closing) {
    // The most recently activated child that still holds a view takes over.
    const QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto* child = dynamic_cast<ChildFrame*>(*it);
        if (!child || child == closing || !child->GetView()) continue;
        SetActiveChild(child);
        m_area->setActiveSubWindow(child);
        return;
    }
}

ChildFrame* MdiFrame::ActiveChildFrame() const {
    // The child last activated, also while the application window is not active (the area then says none).
    auto* recorded = dynamic_cast<ChildFrame*>(m_lastActive.data());
    if (recorded && recorded->GetView()) return recorded;
    return dynamic_cast<ChildFrame*>(m_area->currentSubWindow());
}

View* MdiFrame::ActiveView() const {
    ChildFrame* frame = ActiveChildFrame();
    return frame ? frame->GetView() : nullptr;
}

Document* MdiFrame::ActiveDocument() const {
    View* view = ActiveView();
    return view ? view->GetDocument() : nullptr;
}

void MdiFrame::ActivateView(View* view) {
    if (!view || !view->Frame()) return;
    m_area->setActiveSubWindow(view->Frame());
    SetActiveChild(view->Frame());
}

std::vector<CommandTarget*> MdiFrame::CommandChain() const {
    std::vector<CommandTarget*> chain;
    if (View* view = ActiveView()) {
        chain.push_back(view);
        if (Document* document = view->GetDocument()) chain.push_back(document);
        if (view->Frame()) chain.push_back(view->Frame());
    }
    chain.push_back(const_cast<MdiFrame*>(this));
    if (CommandTarget* application = ApplicationCommandTarget()) chain.push_back(application);
    return chain;
}

bool MdiFrame::SendCommand(int id) {
    const bool handled = RouteCommand(CommandChain(), id);
    if (!handled && std::none_of(m_elements.begin(), m_elements.end(),
                                 [id](const CommandElement* e) { return e && e->CommandId() == id; }))
        ReportUnknownId(
            QStringLiteral("command %1: no handler takes it and no ribbon element or menu item carries it").arg(id));
    RequestIdleUpdate();
    return handled;
}

void MdiFrame::RegisterCommandElement(CommandElement* element) {
    if (element && std::find(m_elements.begin(), m_elements.end(), element) == m_elements.end())
        m_elements.push_back(element);
}

void MdiFrame::UnregisterCommandElement(CommandElement* element) {
    m_elements.erase(std::remove(m_elements.begin(), m_elements.end(), element), m_elements.end());
    ++m_unregistered;
}

void MdiFrame::AddCommandAction(QAction* action, int id) {
    connect(action, &QAction::triggered, this, [this, id] { SendCommand(id); });
    m_ownedElements.push_back(std::make_unique<ActionElement>(action, id));
    RegisterCommandElement(m_ownedElements.back().get());
}

void MdiFrame::AddAccelerator(const QKeySequence& keys, int id) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id] { SendCommand(id); });
}

void MdiFrame::UpdateCommandUI() {
    m_idleTimer->stop();
    m_sinceUpdate.restart();
    const auto chain = CommandChain();
    const auto elements = m_elements;
    const std::uint64_t unregistered = m_unregistered;
    const bool outer = !m_updating;
    m_updating = true;
    for (CommandElement* element : elements) {
        // An element unregistered by the update of an earlier one (the quick-access bar made again) may be gone.
        if (m_unregistered != unregistered &&
            std::find(m_elements.begin(), m_elements.end(), element) == m_elements.end())
            continue;
        element->ApplyCommandState(RouteUpdate(chain, element->CommandId()));
    }
    if (outer) m_updating = false;
}

void MdiFrame::RequestIdleUpdate() {
    if (m_idleTimer->isActive() && m_idleTimer->remainingTime() == 0) return;
    m_idleTimer->start(0);
}

void MdiFrame::NoteActivity() {
    if (m_idleTimer->isActive()) return;
    m_idleTimer->start(int(std::max<qint64>(0, kIdleUpdateMs - m_sinceUpdate.elapsed())));
}

void MdiFrame::closeEvent(QCloseEvent* event) {
    if (!CloseAllDocuments(true)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace platform::ui
