// The clipboard holder: keeps the clipboard a program left behind, until another owner takes the selection.
//
// A program that exits while it owns the X11 clipboard takes its content with it. Before it exits it writes
// the content to a private file and starts this holder with that file; the holder reads and removes it, takes
// the selection and serves it until another program takes the clipboard, then ends.
#include "platform/system/clipboard.h"

#include <QClipboard>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QMimeData>
#include <QX11Info>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tellaro-clipboard-holder FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    // Only hand-over files are ever removed, whatever path the holder is given.
    const bool handOverFile = QFileInfo(path).fileName().startsWith("tellaro-clipboard-");
    auto removeHandOver = [&] {
        if (handOverFile) QFile::remove(path);
    };
    if (!std::getenv("DISPLAY")) {
        removeHandOver();
        std::fprintf(stderr, "tellaro-clipboard-holder: no X11 display\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);

    QMap<QString, QByteArray> formats;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tellaro-clipboard-holder: cannot read the clipboard file\n");
            return 1;
        }
        QDataStream stream(&file);
        stream >> formats;
        const bool ok = stream.status() == QDataStream::Ok;
        file.close();
        removeHandOver();
        if (!ok || formats.isEmpty()) {
            std::fprintf(stderr, "tellaro-clipboard-holder: the clipboard file is damaged or empty\n");
            return 1;
        }
    }

    auto* data = new QMimeData;
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        data->setData(it.key(), it.value());
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (const uint32_t time = platform::CurrentX11ServerTime())
        QX11Info::setAppTime(time); // a current time, so X11 lets us take the selection
    clipboard->setMimeData(data, QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) return 1;
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) QCoreApplication::quit();
    });
    return app.exec();
}
