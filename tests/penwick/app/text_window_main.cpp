// A separate application for Penwick's tests: a text window that takes the keyboard focus, owns the clipboard with
// a text of its own, and writes its text into a file after every change, so a test sees what was typed there.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

namespace {

void WriteText(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text.toUtf8());
    file.commit();
}

} // namespace

// Arguments: the file the text goes to, the clipboard's text.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("Texte de l'élève"));
    edit.resize(640, 300);
    edit.move(40, 60);
    QFont font = edit.font();
    font.setPointSize(16);
    edit.setFont(font);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] { WriteText(out, edit.toPlainText()); });
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8(argv[2]));
    // Ready once it holds the focus: the empty text is written then.
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!edit.hasFocus()) {
            edit.activateWindow();
            edit.setFocus();
            return;
        }
        ready.stop();
        WriteText(out + QStringLiteral(".ready"), QStringLiteral("ready"));
    });
    ready.start(50);
    return QApplication::exec();
}
