// The clipboard over QClipboard, and handing it to the holder process when a program exits.
#include "platform/system/clipboard.h"

#include "platform/system/cp1252.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMap>
#include <QMimeData>
#include <QTemporaryFile>
#include <QThread>
#include <QX11Info>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {
namespace {

// The clipboard of the running QGuiApplication, null when there is none or when called off the main thread
// (QClipboard may only be used there).
QClipboard* OpenClipboard() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

uint32_t CurrentX11ServerTime() {
    // On a connection of our own, so no event of the program's connection is taken or left behind: a property
    // change on a fresh window reports the server's time.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) xcb_disconnect(connection);
        return 0;
    }
    uint32_t time = 0;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    // With no screen there is no root window to be the parent, and the result stays 0.
    if (screen.rem > 0) {
        const xcb_window_t window = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // The event mask is set at creation, so the property change that follows is certain to be
        // reported to this connection.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        // Appending zero bytes changes nothing in the property, yet the server still sends a
        // PropertyNotify carrying its timestamp.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        // Requests sit in xcb's buffer until flushed; without this the loop below would wait for
        // an answer to something never sent.
        xcb_flush(connection);
        // Blocks until the notice arrives; a null event means the connection broke, and time then
        // stays 0. Each event is allocated by xcb and must be freed here, after its time is read.
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
            if (found) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            std::free(event);
            if (found) break;
        }
        xcb_destroy_window(connection, window);
    }
    xcb_disconnect(connection);
    return time;
}

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The next event of a kind (response type without the sent flag), or null once the deadline passed.
xcb_generic_event_t* WaitForEvent(xcb_connection_t* connection, uint8_t kind, const QDeadlineTimer& deadline) {
    // Polls every 5 ms, because xcb's blocking wait takes no time limit. Events of other kinds are
    // dropped on the way, so callers must wait for kinds in the order they are due. The returned
    // event belongs to the caller, who frees it.
    while (!deadline.hasExpired()) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The top bit marks events sent by another client, as a SelectionNotify is: 159 & 0x7F
            // gives 31, the plain SelectionNotify code.
            if ((event->response_type & 0x7F) == kind) return event;
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) return nullptr;
        QThread::msleep(5);
    }
    return nullptr;
}

} // namespace

std::string ReadForeignClipboardText1252(int timeoutMs) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) xcb_disconnect(connection);
        return {};
    }
    QByteArray bytes;
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screen.rem > 0) {
        const xcb_atom_t clipboard = InternAtom(connection, "CLIPBOARD");
        const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
        const xcb_atom_t property = InternAtom(connection, "TELLARO_CLIPBOARD_READ");
        const xcb_atom_t incr = InternAtom(connection, "INCR");
        const xcb_window_t window = xcb_generate_id(connection);
        // Property changes must be selected from the start, since the pieces of a large text are
        // announced only through them.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        // Asks the clipboard's owner to convert its content to UTF-8 and store it in our window's
        // property. The answer is a SelectionNotify, which names no property when the owner
        // refused or there is none.
        xcb_convert_selection(connection, window, clipboard, utf8, property, XCB_CURRENT_TIME);
        xcb_flush(connection);
        // One deadline covers the wait for the answer and the waits for all pieces together, not
        // each piece anew.
        QDeadlineTimer deadline(timeoutMs);
        // Reads the whole property in steps and deletes it once its last part was fetched. That
        // deletion matters beyond tidiness: in a piecewise transfer it is the signal for the owner
        // to store the next piece.
        auto readProperty = [&](bool& isIncr) {
            QByteArray chunk;
            isIncr = false;
            for (uint32_t offset = 0;;) {
                xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 1, window, property, XCB_ATOM_ANY, offset, 1 << 20),
                    nullptr);
                if (!reply) break;
                // The INCR type means the value is only an announcement of a piecewise transfer,
                // not text. Having read it with deletion starts that transfer.
                if (reply->type == incr) isIncr = true;
                const int length = xcb_get_property_value_length(reply);
                chunk.append(static_cast<const char*>(xcb_get_property_value(reply)), length);
                const uint32_t after = reply->bytes_after;
                std::free(reply);
                if (after == 0 || isIncr) break;
                // Offsets and lengths in the request count 4-byte units. A full step of 1 << 20
                // units returns 4194304 bytes, so the next offset is 4194304 / 4 = 1048576.
                offset += uint32_t(length / 4);
            }
            return chunk;
        };
        if (xcb_generic_event_t* event = WaitForEvent(connection, XCB_SELECTION_NOTIFY, deadline)) {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            const bool converted = notify->property != XCB_ATOM_NONE;
            std::free(event);
            if (converted) {
                bool isIncr = false;
                bytes = readProperty(isIncr);
                if (isIncr) {
                    // A large text comes in pieces: each new value of the property is the next one, an empty one
                    // the end.
                    bytes.clear();
                    while (xcb_generic_event_t* change = WaitForEvent(connection, XCB_PROPERTY_NOTIFY, deadline)) {
                        const auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(change);
                        const bool newValue = notice->atom == property && notice->state == XCB_PROPERTY_NEW_VALUE;
                        std::free(change);
                        // Our own deletions raise PropertyNotify events as well; only a new value
                        // of this property is a piece to read.
                        if (!newValue) continue;
                        bool again = false;
                        const QByteArray piece = readProperty(again);
                        if (piece.isEmpty()) break;
                        bytes.append(piece);
                    }
                }
            }
        }
        xcb_destroy_window(connection, window);
    }
    xcb_disconnect(connection);
    // Converted only once all bytes are together, because a piece may end in the middle of a UTF-8
    // character. If the deadline passes during a piecewise transfer, the pieces received so far
    // are returned.
    return ToCp1252(QString::fromUtf8(bytes));
}

namespace {

// X11 ignores a request to own the selection whose time is older than the current owner's. Qt stamps the
// request with the time of the last event it received, which is stale in a program that has had no input for
// a while (a timer setting the clipboard, a program without windows): take the server's current time first.
QClipboard* OpenClipboardToWrite() {
    QClipboard* clipboard = OpenClipboard();
    if (clipboard && QX11Info::isPlatformX11()) {
        // A time of 0 means the server could not be asked; Qt's own last event time is then left
        // in place.
        if (const uint32_t time = CurrentX11ServerTime()) QX11Info::setAppTime(time);
    }
    return clipboard;
}

// The returned data belongs to the clipboard and may become invalid once it changes or the event
// loop runs, so callers read it at once and never keep or delete it.
const QMimeData* ClipboardData() {
    QClipboard* clipboard = OpenClipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

} // namespace

bool SetClipboardUnicodeText(const QString& text) {
    QClipboard* clipboard = OpenClipboardToWrite();
    if (!clipboard) return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}

bool SetClipboardText1252(std::string_view text) {
    return SetClipboardUnicodeText(FromCp1252(text));
}

QString GetClipboardUnicodeText() {
    const QMimeData* data = ClipboardData();
    return data && data->hasText() ? data->text() : QString();
}

std::string GetClipboardText1252() {
    return ToCp1252(GetClipboardUnicodeText());
}

bool SetClipboardRtf(std::string_view rtf, std::string_view plainText1252) {
    QClipboard* clipboard = OpenClipboardToWrite();
    if (!clipboard) return false;
    auto* data = new QMimeData;
    // The bytes are copied into the QMimeData, so the caller's view need not outlive the call.
    data->setData(kRtfMimeType, QByteArray(rtf.data(), static_cast<int>(rtf.size())));
    if (!plainText1252.empty()) data->setText(FromCp1252(plainText1252));
    // setMimeData takes ownership of data, which is why nothing here deletes it.
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}

bool SetClipboardMimeData(QMimeData* data) {
    if (!data) return false;
    QClipboard* clipboard = OpenClipboardToWrite();
    if (!clipboard) {
        // Ownership was passed in by the caller, so the failure path has to free the object
        // itself.
        delete data;
        return false;
    }
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}

std::string GetClipboardRtf() {
    const QMimeData* data = ClipboardData();
    if (!data) return {};
    // The first format present wins, so "text/rtf" is preferred when a program offers both.
    for (const char* type : {kRtfMimeType, "application/rtf"}) {
        if (data->hasFormat(type)) {
            const QByteArray bytes = data->data(type);
            return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
        }
    }
    return {};
}

void EmptyClipboard() {
    if (QClipboard* clipboard = OpenClipboardToWrite()) clipboard->clear(QClipboard::Clipboard);
}

bool ClipboardHasText() {
    const QMimeData* data = ClipboardData();
    return data && data->hasText();
}

ClipboardSnapshot SaveClipboard() {
    ClipboardSnapshot snapshot;
    const QMimeData* data = ClipboardData();
    if (!data) return snapshot;
    // The bytes are copied out format by format, so the snapshot stays valid after another program
    // takes the clipboard.
    for (const QString& format : data->formats())
        snapshot.formats.emplace_back(format, data->data(format));
    return snapshot;
}

bool RestoreClipboard(const ClipboardSnapshot& snapshot) {
    if (snapshot.empty()) {
        // EmptyClipboard reports nothing, so whether the clipboard can be opened is tested first
        // to give the caller a true result.
        if (!OpenClipboard()) return false;
        EmptyClipboard();
        return true;
    }
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : snapshot.formats)
        data->setData(format, bytes);
    // Ownership of data passes on here, on failure as well.
    return SetClipboardMimeData(data);
}

QString SaveClipboardForHolder() {
    const QMimeData* data = ClipboardData();
    if (!data) return {};
    // The map is the file format the holder reads. It sorts by format name, so unlike
    // ClipboardSnapshot it does not keep the order in which the formats were offered.
    QMap<QString, QByteArray> formats;
    for (const QString& format : data->formats())
        formats.insert(format, data->data(format));
    if (formats.isEmpty()) return {};
    // QTemporaryFile creates the file for this user only (0600).
    QTemporaryFile file(QDir::tempPath() + "/tellaro-clipboard-XXXXXX");
    // The file has to outlive this object, since another process reads it by name; the failure
    // path below therefore removes it explicitly.
    file.setAutoRemove(false);
    if (!file.open()) return {};
    QDataStream stream(&file);
    stream << formats;
    // Writes are buffered, so a full disk may show only at the flush. Both checks must pass before
    // the path is given out.
    if (stream.status() != QDataStream::Ok || !file.flush()) {
        file.remove();
        return {};
    }
    return file.fileName();
}

int64_t HandClipboardToHolder(int timeoutMs) {
    QClipboard* clipboard = OpenClipboard();
    // Only a selection this process owns would vanish with it; content owned by another program
    // needs no holder.
    if (!clipboard || QGuiApplication::platformName() != "xcb" || !clipboard->ownsClipboard()) return 0;
    const QString file = SaveClipboardForHolder();
    if (file.isEmpty()) return 0;
    const std::string holder = AppFolder() + "/tellaro-clipboard-holder";
    // The content is saved before the start because the holder gets the file's path as its
    // argument.
    const int64_t pid = Processes().StartDetached(holder, {ToCp1252(file)});
    if (pid <= 0) {
        // Nobody will read the file when no holder started, so it is removed here.
        QFile::remove(file);
        return 0;
    }
    // The holder takes the selection; X11 then tells us we lost it.
    QDeadlineTimer deadline(timeoutMs);
    // The loss of ownership arrives as an X11 event, so ownsClipboard can change only while events
    // are processed. User input is held back so that no new action begins during exit.
    while (clipboard->ownsClipboard() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    // Tested again after the loop, since it also ends on the deadline: the process id is returned
    // only if the selection really changed hands.
    return clipboard->ownsClipboard() ? 0 : pid;
}

void KeepClipboardAfterExit() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // aboutToQuit comes while the application object still exists, which the hand-over needs for
    // its clipboard and event processing. The default time limit applies, and the result is
    // dropped.
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { HandClipboardToHolder(); });
}

} // namespace platform
