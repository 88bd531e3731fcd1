// A small text window that stands for another application in the reading bar's tests: an editor that answers
// Ctrl+C, Ctrl+A, Ctrl+V and Ctrl+Shift+End as editors do, or, with --deaf, one that answers no key at all.
//   other_editor --title T --text-file F [--select-all | --select A B | --caret N] [--deaf] [--report FILE]
// With --report, the window writes its whole text into FILE (UTF-8) each time it changes.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

class OtherEditor : public QPlainTextEdit {
public:
    bool deaf = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (deaf) return;
        QPlainTextEdit::keyPressEvent(event);
    }
    bool event(QEvent* event) override {
        // A deaf window takes no shortcut either.
        if (deaf && event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return QPlainTextEdit::event(event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto value = [&args](const QString& name, int offset = 1) {
        const int at = args.indexOf(name);
        return at >= 0 && at + offset < args.size() ? args[at + offset] : QString();
    };
    OtherEditor editor;
    editor.setWindowTitle(value("--title"));
    QFile file(value("--text-file"));
    if (file.open(QIODevice::ReadOnly)) editor.setPlainText(QString::fromUtf8(file.readAll()));
    editor.deaf = args.contains("--deaf");
    QTextCursor cursor = editor.textCursor();
    if (args.contains("--select-all")) {
        cursor.select(QTextCursor::Document);
    } else if (args.contains("--select")) {
        cursor.setPosition(value("--select").toInt());
        cursor.setPosition(value("--select", 2).toInt(), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(value("--caret").toInt());
    }
    editor.setTextCursor(cursor);
    const QString report = value("--report");
    if (!report.isEmpty())
        QObject::connect(&editor, &QPlainTextEdit::textChanged, [&editor, report] {
            QFile out(report);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(editor.toPlainText().toUtf8());
        });
    editor.setGeometry(300, 300, 600, 300);
    editor.show();
    return app.exec();
}
