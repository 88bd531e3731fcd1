// The clipboard holder: keeps the clipboard a program left behind, until another owner takes the selection.
//
// A program that exits while it owns the X11 clipboard takes its content with it. Before it exits it writes
// the content to a private file and starts this holder with that file; the holder reads and removes it, takes
// the selection and serves it until another program takes the clipboard, then ends.
#include <QClipboard>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QMimeData>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tellaro-clipboard-holder FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    if (!std::getenv("DISPLAY")) {
        QFile::remove(path);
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
        file.remove();
        if (!ok || formats.isEmpty()) {
            std::fprintf(stderr, "tellaro-clipboard-holder: the clipboard file is damaged or empty\n");
            return 1;
        }
    }

    auto* data = new QMimeData;
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        data->setData(it.key(), it.value());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data, QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) return 1;
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard()) QCoreApplication::quit();
    });
    return app.exec();
}
