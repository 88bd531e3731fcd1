// A text window of another program for the keyboard tests: a plain text box titled "Cahier de l'élève" that
// writes its text (UTF-8) to the file named by its argument at each change, and to the same name with ".focus"
// whether it holds the keyboard focus.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QWindow>

namespace {

void WriteWhole(const QString& path, const QByteArray& bytes) {
    const QString partial = path + QStringLiteral(".part");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(bytes);
    file.close();
    QFile::remove(path);
    QFile::rename(partial, path);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit edit;
    edit.setWindowTitle(QString::fromUtf8("Cahier de l'élève"));
    edit.resize(500, 200);
    edit.move(700, 650);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] { WriteWhole(path, edit.toPlainText().toUtf8()); });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged,
                     [&](QWindow* window) { WriteWhole(path + QStringLiteral(".focus"), window ? "1" : "0"); });
    edit.show();
    return app.exec();
}
