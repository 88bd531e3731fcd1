// The writing aid's abbreviations window, add-word window and dictionary manager, driven as the user does.
#include "engine_fixture.h"

#include "penwick/engine/abbreviations.h"
#include "penwick/engine/dictionary_dialogs.h"
#include "penwick/engine/user_dictionaries.h"
#include "penwick/engine/writing_aid_dictionaries.h"
#include "platform/ui/dialog_service.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>

using namespace penwick;

class DictionaryWindows : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_dialogs = &platform::ui::InstallFakeDialogs();
        RemoveAllAbbreviations();
    }
    void TearDown() override {
        RemoveAllAbbreviations();
        g_dictionaryFiles.clear();
        EngineTest::TearDown();
    }
    QString LastMessage() const {
        const auto box = m_dialogs->LastMessageBox();
        return box ? box->text : QString();
    }
    platform::ui::FakeDialogService* m_dialogs = nullptr;
};

TEST_F(DictionaryWindows, AbbreviationsAddSelectDeleteAndFile) {
    DialogAbr window;
    window.LoadAbbreviations(); // no file yet: an empty list
    ASSERT_TRUE(window.IsCreated());
    EXPECT_EQ(window.ItemCount(DialogAbr::kList), 0);

    window.Click(DialogAbr::kAdd); // both fields empty: the text is checked first
    EXPECT_EQ(LastMessage(), QString::fromUtf8("Le champ texte associé est vide! "));
    window.Type(DialogAbr::kKey, "bjr");
    window.SetText(DialogAbr::kText, "bonjour\nmadame");
    window.Click(DialogAbr::kAdd);
    window.Type(DialogAbr::kKey, "BJR");
    window.SetText(DialogAbr::kText, "BONJOUR");
    window.Click(DialogAbr::kAdd);
    window.Type(DialogAbr::kKey, "bjr");
    window.Click(DialogAbr::kAdd);
    EXPECT_EQ(LastMessage(), QString::fromUtf8(" l'abréviation bjr  est déjà utilisée! "));
    ASSERT_EQ(window.ItemCount(DialogAbr::kList), 2);
    EXPECT_EQ(window.CurSel(DialogAbr::kList), 1);

    // The file holds both, and a new window reads them back in order with their line breaks.
    {
        RemoveAllAbbreviations();
        DialogAbr again;
        again.LoadAbbreviations();
        ASSERT_EQ(again.ItemCount(DialogAbr::kList), 2);
        again.Choose(DialogAbr::kList, 0);
        EXPECT_EQ(again.Text(DialogAbr::kKey), "bjr");
        EXPECT_EQ(again.Text(DialogAbr::kText), "bonjour\nmadame");
    }

    // Deleting the last line selects the new last one; deleting the only one empties both fields.
    window.Choose(DialogAbr::kList, 1);
    window.Click(DialogAbr::kDeleteSelection);
    EXPECT_EQ(window.CurSel(DialogAbr::kList), 0);
    EXPECT_EQ(window.Text(DialogAbr::kKey), "bjr");
    window.Click(DialogAbr::kDeleteSelection);
    EXPECT_EQ(window.ItemCount(DialogAbr::kList), 0);
    EXPECT_EQ(window.Text(DialogAbr::kKey), "");
    EXPECT_EQ(window.Text(DialogAbr::kText), "");
    EXPECT_EQ(Read(AbbreviationWritePath()), std::string(4, '\0'));
}

TEST_F(DictionaryWindows, EnterMakesALineBreakAndNeverClosesTheWindow) {
    DialogAbr window;
    window.Create();
    window.ShowWindow();
    auto* text = window.ControlAs<QTextEdit>(DialogAbr::kText);
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->setPlainText("ligne");
    text->moveCursor(QTextCursor::End);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(text, &enter);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(text->toPlainText(), "ligne\n");
    window.Type(DialogAbr::kKey, "x");
    QKeyEvent enterInKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(window.Control(DialogAbr::kKey), &enterInKey);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Abbreviations().empty());
}

TEST_F(DictionaryWindows, AddWordGoesToTheChosenDictionaryWithItsPriority) {
    DialogAjout window;
    window.Offer("trottinette");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CurSel(DialogAjout::kPriority), 0);
    window.Choose(DialogAjout::kPriority, 2); // "3"
    window.Click(DialogAjout::kAdd);
    EXPECT_EQ(Read(NewWordsDictionaryPath()), "trottinette\t3\n");
    EXPECT_FLOAT_EQ(g_mainDictionary.Entry(penwick::LetterIndex('t'), 0).frequency, 30.0f);
    EXPECT_TRUE(window.isVisible()); // stays open for the next word

    const std::string sciences = WriteApp("Sciences.dic", "");
    window.chosenDictionary = [&] { return sciences; };
    window.Type(DialogAjout::kWord, "neutron");
    window.Click(DialogAjout::kAdd);
    EXPECT_EQ(Read(UserDataFile("Sciences.dic")), "neutron\t3\n"); // the priority stays chosen

    window.Type(DialogAjout::kWord, "pomme de terre");
    window.Click(DialogAjout::kAdd);
    EXPECT_EQ(LastMessage(), "Le mot ne peut pas contenir d'espace.");
    EXPECT_EQ(Read(UserDataFile("Sciences.dic")), "neutron\t3\n"); // the priority stays chosen

    // A dictionary that cannot be written: the window hides, the word is in memory all the same.
    std::filesystem::create_directories(UserDataFile("Bloque.dic"));
    window.chosenDictionary = [&] { return AppFile("Bloque.dic"); };
    window.Type(DialogAjout::kWord, "electron");
    window.Click(DialogAjout::kAdd);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(IsInDictionary("electron"));
}

TEST_F(DictionaryWindows, ManagerCreatesShowsRewritesAndDeletes) {
    WriteApp("Animaux.dic", "chat\t3\nchien\t12\n");
    RefreshDictionaryFiles();
    GestionDico window;
    window.FillCombo();
    window.SetCurSel(GestionDico::kCombo, 0);
    window.LoadDictionaryIntoEditor(g_dictionaryFiles.front());
    EXPECT_EQ(window.Text(GestionDico::kEditor), "chat\t3\nchien\t12\n");

    // A new name is added and selected, with an empty editor.
    window.Type(GestionDico::kName, "Villes");
    window.Click(GestionDico::kCreate);
    ASSERT_EQ(window.ItemCount(GestionDico::kCombo), 2);
    EXPECT_EQ(window.Text(GestionDico::kCombo), "Villes");
    EXPECT_EQ(window.Text(GestionDico::kEditor), "");
    EXPECT_EQ(window.Text(GestionDico::kName), "");

    // A name with a point is created, but its line is cut at the point and so not selected.
    window.Type(GestionDico::kName, "a.b");
    window.Click(GestionDico::kCreate);
    EXPECT_TRUE(std::filesystem::exists(UserDataFile("a.b.dic")));
    EXPECT_EQ(window.Text(GestionDico::kCombo), "Villes");

    window.SetText(GestionDico::kEditor, "paris\t5\nlyon\t4");
    window.Click(GestionDico::kUpdate);
    EXPECT_EQ(Read(UserDataFile("Villes.dic")), "paris\t5\nlyon\t4\n");

    // Rewriting a shipped dictionary writes the user's copy, which the lists then name.
    window.Choose(GestionDico::kCombo, window.FindItem(GestionDico::kCombo, "Animaux"));
    EXPECT_EQ(window.Text(GestionDico::kEditor), "chat\t3\nchien\t12\n");
    window.SetText(GestionDico::kEditor, "chat\t3\n");
    window.Click(GestionDico::kUpdate);
    EXPECT_EQ(Read(UserDataFile("Animaux.dic")), "chat\t3\n");
    EXPECT_EQ(Read(AppFile("Animaux.dic")), "chat\t3\nchien\t12\n");
    EXPECT_EQ(window.SelectedPath(), UserDataFile("Animaux.dic"));

    // A file that cannot be rewritten says so.
    window.Choose(GestionDico::kCombo, window.FindItem(GestionDico::kCombo, "Villes"));
    std::filesystem::remove(UserDataFile("Villes.dic"));
    std::filesystem::create_directories(UserDataFile("Villes.dic"));
    window.Click(GestionDico::kUpdate);
    EXPECT_EQ(LastMessage(), QString::fromUtf8("problème d'ouverture du  dictionnaire ") +
                                 QString::fromStdString(UserDataFile("Villes.dic")) + " !");
    std::filesystem::remove(UserDataFile("Villes.dic"));

    // Deleting goes back to line 0 and shows it.
    window.Choose(GestionDico::kCombo, window.FindItem(GestionDico::kCombo, "a"));
    window.Click(GestionDico::kDelete);
    EXPECT_FALSE(std::filesystem::exists(UserDataFile("a.b.dic")));
    EXPECT_EQ(window.CurSel(GestionDico::kCombo), 0);
    EXPECT_EQ(window.Text(GestionDico::kCombo), "Animaux");
    EXPECT_EQ(window.Text(GestionDico::kEditor), "chat\t3\n");
}
