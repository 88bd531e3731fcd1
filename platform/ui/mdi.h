// MDI: the frame with tabbed child frames, documents and their views, the active view, the recent-file list.
#pragma once

#include "platform/ui/command.h"
#include "platform/ui/profile_store.h"
#include "platform/ui/window_timers.h"

#include <QElapsedTimer>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMdiArea;
class QTimer;

namespace platform::ui {

class ChildFrame;
class Document;
class MdiFrame;

/// The standard command ids the layer itself knows.
inline constexpr int kIdFileNew = 57600;
inline constexpr int kIdFileOpen = 57601;
inline constexpr int kIdFileClose = 57602;
inline constexpr int kIdFileMru1 = 57616; ///< the recent files are 57616 to 57616 + count - 1

/// The recent-file list: most recent first, no duplicates, at most `capacity` entries, kept in the profile
/// under `section` as "File1", "File2", ...
class RecentFileList {
public:
    static constexpr int kDefaultCapacity = 8;
    explicit RecentFileList(ProfileStore* store = nullptr, int capacity = kDefaultCapacity,
                            QString section = QStringLiteral("Recent File List"));

    /// Puts a path at the top (moving it when it is already listed) and saves the list.
    void Add(const QString& path);
    /// Removes entry index; an index outside the list is ignored.
    void Remove(int index);
    int Count() const { return int(m_paths.size()); }
    int Capacity() const { return m_capacity; }
    /// Entry index (0-based); empty for an index outside the list.
    QString At(int index) const;
    const QStringList& Paths() const { return m_paths; }
    void Load();
    void Save() const;
    void SetStore(ProfileStore* store);

private:
    ProfileStore* m_store;
    int m_capacity;
    QString m_section;
    QStringList m_paths;
};

/// A view of a document: a widget that is also a command target (the first of the chain when it is active).
/// The derived class is usually the widget itself and returns `this` from Widget().
class View : public CommandTarget {
public:
    View();
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual QWidget* Widget() = 0;
    /// Runs once, when the view is in its frame and the document is loaded.
    virtual void OnInitialUpdate() {}
    /// The view became active (or stopped being active).
    virtual void OnActivateView(bool /*active*/) {}
    /// Another view of the document changed it.
    virtual void OnUpdate(View* /*sender*/) {}

    Document* GetDocument() const { return m_document; }
    ChildFrame* Frame() const { return m_frame; }

private:
    friend class Document;
    friend class MdiFrame;
    friend class ChildFrame;
    Document* m_document = nullptr;
    ChildFrame* m_frame = nullptr;
};

/// A document: its path, title and modified flag, its views, and its command handlers.
class Document : public CommandTarget {
public:
    Document();
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    QString PathName() const { return m_path; }
    /// Sets the path and the title (the file name); with addToRecent, puts the path on the recent list.
    void SetPathName(const QString& path, bool addToRecent = true);
    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }
    const std::vector<View*>& Views() const { return m_views; }
    MdiFrame* Frame() const { return m_frame; }
    /// Calls OnUpdate of every view but the sender.
    void UpdateAllViews(View* sender);

    /// A new, empty document; false stops the creation.
    virtual bool OnNewDocument() { return true; }
    /// Reads the document from path; false stops the opening.
    virtual bool OnOpenDocument(const QString& /*path*/) { return true; }
    /// Writes the document to path; false when it could not be written.
    virtual bool OnSaveDocument(const QString& /*path*/) { return true; }
    /// Asked before the document closes: true lets it close. By default a document that is not modified
    /// closes; a modified one asks to save it (yes saves, no closes, cancel keeps it open).
    virtual bool SaveModified();
    /// Runs when the document closes, before its views go.
    virtual void OnCloseDocument() {}

private:
    friend class MdiFrame;
    friend class View;
    MdiFrame* m_frame = nullptr;
    QString m_path;
    QString m_title;
    bool m_modified = false;
    std::vector<View*> m_views;
};

/// A child frame: the tab that holds one view. Closing it closes its view and, with the last view, the
/// document (after the document's SaveModified, unless QueryClose is overridden).
class ChildFrame : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT
public:
    explicit ChildFrame(QWidget* parent = nullptr);
    ~ChildFrame() override;
    View* GetView() const { return m_view; }
    /// Asked before the frame closes: true lets it close.
    virtual bool QueryClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class MdiFrame;
    friend class View;
    View* m_view = nullptr;
    MdiFrame* m_mdiFrame = nullptr;
};

/// How documents of one kind are made: the document, its view and (optionally) its child frame.
struct DocumentTemplate {
    std::function<std::unique_ptr<Document>()> createDocument;
    std::function<View*(Document&)> createView;
    std::function<ChildFrame*()> createFrame;
};

/// The main frame: tabbed MDI documents, command routing from the active view to the application, update
/// handlers run when idle, accelerators, timers by id, and the recent-file list.
class MdiFrame : public QMainWindow, public CommandTarget, public WindowTimers {
    Q_OBJECT
public:
    explicit MdiFrame(QWidget* parent = nullptr);
    ~MdiFrame() override;

    void SetDocumentTemplate(DocumentTemplate documentTemplate);
    /// Creates a document with its view in a new tab and makes it active; nullptr when creation failed.
    Document* NewDocument();
    /// Opens a document of path in a new tab (a document already open on that path is activated instead)
    /// and puts it on the recent list; nullptr when opening failed.
    Document* OpenDocument(const QString& path);
    /// Closes a document and its views; with ask, its SaveModified decides first. Returns true when closed.
    bool CloseDocument(Document* document, bool ask = true);
    /// Closes every document; with ask, stops at the first that refuses. Returns true when all closed.
    bool CloseAllDocuments(bool ask = true);
    std::vector<Document*> Documents() const;

    /// The view of the active child frame: the child last activated (by the user, ActivateView, or a new or
    /// opened document), kept while the application window itself is not active; null when no child is left.
    View* ActiveView() const;
    /// The document of the active view; null without one.
    Document* ActiveDocument() const;
    /// The active child frame (see ActiveView); null when no child is left.
    ChildFrame* ActiveChildFrame() const;
    /// Makes the child frame of view the active one.
    void ActivateView(View* view);
    QMdiArea* MdiArea() const { return m_area; }

    /// Sends a command along the chain: the active view, its document, its child frame, this frame, the
    /// application. Returns true when a target handled it.
    bool SendCommand(int id);
    /// The chain SendCommand uses.
    std::vector<CommandTarget*> CommandChain() const;
    /// Elements that send commands and show their state: the update runs them all.
    void RegisterCommandElement(CommandElement* element);
    void UnregisterCommandElement(CommandElement* element);
    /// A menu or tool action that sends id; its state follows the command's update handler.
    void AddCommandAction(QAction* action, int id);
    /// A key that sends id while the frame is active.
    void AddAccelerator(const QKeySequence& keys, int id);
    /// Runs every registered element's update now (the idle update does this by itself).
    void UpdateCommandUI();
    /// An update is under way (an element's state handler is running).
    bool UpdatingCommandUI() const { return m_updating; }
    /// Asks for an update as soon as the event loop is idle.
    void RequestIdleUpdate();
    /// Asks for an update after something happened that may change a command's state (input, focus, a timer, a
    /// call from another thread): at most one every quarter second, none while nothing happens.
    void NoteActivity();

    RecentFileList& RecentFiles() { return m_recent; }

protected:
    void OnTimer(unsigned /*id*/) override {}
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ChildFrame;
    friend class Document;
    Document* Adopt(std::unique_ptr<Document> document, bool (*load)(Document&, const QString&), const QString& path);
    void ViewClosing(ChildFrame* frame);
    // Records the active child and tells the views that stop and start being active.
    void SetActiveChild(QMdiSubWindow* window);
    // After the active child went: activates the one activated before it, if any.
    void ActivateNextChild(QMdiSubWindow* closing);
    void Destroy(Document* document);

    QMdiArea* m_area;
    DocumentTemplate m_template;
    std::vector<std::unique_ptr<Document>> m_documents;
    std::vector<CommandElement*> m_elements;
    std::uint64_t m_unregistered = 0; // counts the unregistrations, for an update under way
    bool m_updating = false;
    std::vector<std::unique_ptr<CommandElement>> m_ownedElements;
    RecentFileList m_recent;
    QTimer* m_idleTimer;
    QObject* m_activityWatch = nullptr;
    QElapsedTimer m_sinceUpdate;
    // The active child: the area's own notion goes null while the application window is not active.
    QPointer<QMdiSubWindow> m_lastActive;
};

} // namespace platform::ui
