// The dialog seam: message boxes, file dialogs with Windows filters, colour and font dialogs.
#include "platform/ui/dialog_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::ui;

// Exercises the dialog functions in two ways: against a fake that answers from queues and records
// what was asked, and against the Qt backend with real modal windows. With the fake, answers are
// queued before the call that uses them, and the recorded requests are read back afterwards in
// call order. The Qt tests must arm a timer first, because showing a dialog blocks in its own
// event loop and only something running inside that loop can answer it. The filter and extension
// conversions are checked directly, with no dialog at all.
TEST(DialogServiceTest, QuestionIsAnsweredWithoutBlockingAndRecorded) {
    FakeDialogService& fake = InstallFakeDialogs();
    fake.answers.push_back(Answer::No);
    EXPECT_FALSE(AskYesNo(QString::fromUtf8("Voulez vous l'installer ?")));
    fake.answers.push_back(Answer::Yes);
    EXPECT_TRUE(AskYesNo(QStringLiteral("Encore ?")));
    Warning(QString::fromUtf8("Vous exécutez une version incomplète de Tellaro !"));
    Information(QStringLiteral("Info"), QStringLiteral("Titre"));

    const auto boxes = fake.MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(boxes[2].caption, QString()) << "no caption given: empty";
    EXPECT_EQ(boxes[2].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes[2].buttons, MessageButtons::Ok);
    EXPECT_EQ(boxes[3].caption, QStringLiteral("Titre"));
    EXPECT_EQ(boxes[3].icon, MessageIcon::Information);
}

TEST(DialogServiceTest, UnansweredBoxesTakeTheDefault) {
    FakeDialogService& fake = InstallFakeDialogs();
    // With both the queue and defaultAnswer untouched, the first button of a yes/no box is Yes, so
    // the result is true.
    EXPECT_TRUE(AskYesNo(QStringLiteral("?"))) << "no answer queued: the first button";
    fake.defaultAnswer = Answer::No;
    EXPECT_FALSE(AskYesNo(QStringLiteral("?")));
    // defaultAnswer is still No here. An Ok box has no such button and falls back to Ok, while the
    // YesNoCancel box below does have it and returns No.
    EXPECT_EQ(MessageBox(QStringLiteral("x")), Answer::Ok) << "a default the box does not have is not used";
    EXPECT_EQ(MessageBox(QStringLiteral("x"), QString(), MessageButtons::YesNoCancel), Answer::No);
}

TEST(DialogServiceTest, FileDialogsCarryTheRequestAndAddTheDefaultExtension) {
    FakeDialogService& fake = InstallFakeDialogs();
    // The two entries serve the two save calls in order. The open call then finds the queue empty,
    // which counts as a cancel and gives an empty name.
    fake.files.push_back({QStringLiteral("/tmp/lecture")});
    fake.files.push_back({QStringLiteral("/tmp/lecture.RTF")});
    EXPECT_EQ(GetSaveFileName("Save as RTF", "RTF Files(*.rtf)|*.rtf|", "rtf", "/tmp", "doc.rtf"),
              QStringLiteral("/tmp/lecture.rtf"));
    // The extension is already there in capitals, so nothing is appended and its case is kept.
    EXPECT_EQ(GetSaveFileName("Save as RTF", "RTF Files(*.rtf)|*.rtf|", "rtf"), QStringLiteral("/tmp/lecture.RTF"));
    EXPECT_EQ(GetOpenFileName("Ouvrir", "Textes|*.rtf;*.txt|"), QString()) << "cancelled";
    const auto dialogs = fake.FileDialogs();
    // The cancelled open dialog is recorded too, hence three requests.
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Save as RTF"));
    EXPECT_EQ(dialogs[0].initialFolder, QStringLiteral("/tmp"));
    EXPECT_EQ(dialogs[0].initialName, QStringLiteral("doc.rtf"));
    EXPECT_FALSE(dialogs[2].save);
}

TEST(DialogServiceTest, WindowsFiltersConvertToQt) {
    struct Case {
        const char* windows;
        const char* qt;
    };
    // Windows filters alternate label and pattern between bars. Semicolons become spaces, pairs
    // are joined with ";;", and a pattern already in the label's brackets is replaced by the real
    // one. An empty label borrows its pattern, and a label with no pattern is dropped.
    const Case cases[] = {
        {"RTF Files(*.rtf)|*.rtf|", "RTF Files (*.rtf)"},
        {"Textes|*.rtf;*.txt|Tous|*.*||", "Textes (*.rtf *.txt);;Tous (*.*)"},
        {"Images (*.jpg)|*.jpg;*.png|", "Images (*.jpg *.png)"},
        {"|*.cm|", "*.cm (*.cm)"},
        {"Sans motif||", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsFilterToQt(QString::fromUtf8(c.windows)), QString::fromUtf8(c.qt)) << c.windows;
    // Only a dot in the last path component counts as an extension: the one in "b.c" does not stop
    // ".rtf" from being added.
    EXPECT_EQ(WithDefaultExtension("/a/b.c/name", "rtf"), QStringLiteral("/a/b.c/name.rtf"));
    EXPECT_EQ(WithDefaultExtension("/a/name.txt", "rtf"), QStringLiteral("/a/name.txt"));
    EXPECT_EQ(WithDefaultExtension("/a/name", ""), QStringLiteral("/a/name"));
}

TEST(DialogServiceTest, ColourAndFontDialogsAreAnswered) {
    FakeDialogService& fake = InstallFakeDialogs();
    EXPECT_FALSE(ChooseColour(Qt::red));
    fake.colours.push_back(QColor(10, 20, 30));
    EXPECT_EQ(ChooseColour(Qt::red), QColor(10, 20, 30));
    FontChoice answer{QFont("DejaVu Sans", 14), QColor(0, 0, 180)};
    fake.fonts.push_back(answer);
    const auto chosen = ChooseFont({QFont("Arial", 12), Qt::black}, true);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->font.pointSize(), 14);
    EXPECT_EQ(chosen->colour, QColor(0, 0, 180));
    // The unanswered colour dialog is recorded as well, so the font request sits at index 2.
    ASSERT_EQ(fake.shown.size(), 3u);
    EXPECT_EQ(std::get<ColourDialogRequest>(fake.shown[0]).initial, QColor(Qt::red));
    EXPECT_TRUE(std::get<FontDialogRequest>(fake.shown[2]).withColour);
}

namespace {

// Answers the real backend's next modal window from inside its own event loop.
void AnswerNextModal(const std::function<void(QWidget*)>& answer) {
    // On the heap because this function returns before the modal window exists; the timer outlives
    // the call and frees itself once it has answered.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before answering, so a tick during the answer cannot run it a second time.
            // Deletion is deferred because the timer is still emitting its signal.
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start(10);
}

} // namespace

TEST(QtDialogServiceTest, MessageBoxesSpeakFrenchAndKeepAnEmptyCaption) {
    QtDialogService real;
    QStringList buttons;
    QString title = "unset";
    // Capturing locals by reference works because ShowMessageBox returns only after the box has
    // closed.
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QLatin1String("Non")) button->click();
    });
    const Answer answer = real.ShowMessageBox(
        {"Voulez vous enregistrer ?", QString(), MessageButtons::YesNoCancel, MessageIcon::Question});
    EXPECT_EQ(answer, Answer::No);
    EXPECT_EQ(title, QString());
    // Button order can vary with the platform's style, so the labels are sorted before comparing.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Annuler", "Non", "Oui"}));

    // Closed without a button, a yes/no box answers "Non".
    AnswerNextModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(real.ShowMessageBox({"?", "Confirmation", MessageButtons::YesNo, MessageIcon::Question}), Answer::No);
}

TEST(QtDialogServiceTest, FileDialogTakesTheWindowsFilter) {
    QtDialogService real;
    QStringList filters;
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->reject();
    });
    FileDialogRequest request;
    request.title = "Ouvrir";
    request.filter = "Documents|*.rtf;*.txt|Tous les fichiers|*.*|";
    // A rejected dialog comes back as an empty list.
    EXPECT_TRUE(real.ShowFileDialog(request).isEmpty());
    EXPECT_EQ(filters, (QStringList{"Documents (*.rtf *.txt)", "Tous les fichiers (*.*)"}));
}
