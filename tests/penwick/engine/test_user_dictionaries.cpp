// The writing aid's user dictionaries: adding a word with its priority, listing, creating, deleting, showing and
// rewriting the files.
#include "engine_fixture.h"

#include "penwick/engine/user_dictionaries.h"
#include "penwick/engine/writing_aid_dictionaries.h"
#include "support/hostile_inputs.h"

using namespace penwick;

using UserDictionaries = EngineTest;

// The file keeps the priority as typed while memory holds ten times that, so 3 stands as "3" on
// the line and as 30.0 in the entry. The second add shows that writing appends and does not
// replace the first line.
TEST_F(UserDictionaries, PriorityThreeWeighsThirtyAndAppendsOneLine) {
    EXPECT_EQ(FormatDictionaryLine("word", 3), "word\t3\n");
    // An empty third argument sends the word to the new-words file.
    ASSERT_EQ(AddNewWordToDictionary("word", 3, ""), AddWordResult::Added);
    EXPECT_EQ(Read(NewWordsDictionaryPath()), "word\t3\n");
    // Asserted before entry 0 is read, since the fixture must start from an empty bucket for that
    // index to be this word.
    ASSERT_EQ(g_mainDictionary.Count(penwick::LetterIndex('w')), 1);
    EXPECT_FLOAT_EQ(g_mainDictionary.Entry(penwick::LetterIndex('w'), 0).frequency, 30.0f);
    ASSERT_EQ(AddNewWordToDictionary(W("élève"), 20, ""), AddWordResult::Added);
    EXPECT_EQ(Read(NewWordsDictionaryPath()), "word\t3\n" + W("élève") + "\t20\n");
    // The new-words file is the user's, never the program folder's.
    EXPECT_EQ(NewWordsDictionaryPath(), UserDataFile("dico-nouveaux-mots.dic"));
}

TEST_F(UserDictionaries, WordGoesToTheChosenDictionaryCopiedFromTheProgramFolder) {
    const std::string shipped = WriteApp("Sciences.dic", "atome\t5\n");
    // The path handed over is the shipped one, yet the write lands in the user folder under the
    // same file name. The shipped lines are copied first, so "atome" precedes "proton" in the
    // copy.
    ASSERT_EQ(AddNewWordToDictionary("proton", 2, shipped), AddWordResult::Added);
    EXPECT_EQ(Read(UserDataFile("Sciences.dic")), "atome\t5\nproton\t2\n");
    EXPECT_EQ(Read(shipped), "atome\t5\n");
    EXPECT_TRUE(IsInDictionary("proton"));
    // The user's copy takes the shipped one's place in the list.
    RefreshDictionaryFiles();
    EXPECT_EQ(g_dictionaryFiles, (std::vector<std::string>{UserDataFile("Sciences.dic")}));
}

TEST_F(UserDictionaries, WordWithABlankIsRefused) {
    // Written as is, "pomme de" would shift every later word and priority of the file by one token.
    for (const char* bad : {"pomme de", "a\tb", "x\n"})
        EXPECT_EQ(AddNewWordToDictionary(bad, 1, ""), AddWordResult::RefusedWord) << bad;
    // An empty word has its own result, apart from a word refused for its blank.
    EXPECT_EQ(AddNewWordToDictionary("", 1, ""), AddWordResult::EmptyWord);
    // Checked after all four adds, so a trace left by one of them, on disk or in memory, shows
    // here.
    EXPECT_FALSE(std::filesystem::exists(NewWordsDictionaryPath()));
    EXPECT_EQ(g_mainDictionary.TotalCount(), 0);
}

TEST_F(UserDictionaries, UnwritableDictionaryKeepsTheWordInMemory) {
    std::filesystem::create_directories(UserDataFile("Bloque.dic")); // a folder where the file should be
    // FileNotWritten does not mean that nothing happened: the word is usable for the session even
    // though it will not be found in the file later.
    EXPECT_EQ(AddNewWordToDictionary("mot", 1, AppFile("Bloque.dic")), AddWordResult::FileNotWritten);
    EXPECT_TRUE(IsInDictionary("mot"));
}

TEST_F(UserDictionaries, ListNamesCreateAndDelete) {
    WriteApp("dico-nouveaux-mots.dic", "");
    WriteApp("Dictionnaire-anglais.dic", "");
    WriteApp("notes.txt", "");
    // The name shown stops at the first point of the file name, not at the extension: "a.b.dic"
    // gives "a". Two files can therefore share one shown name.
    EXPECT_EQ(DictionaryDisplayName("/x/a.b.dic"), "a");
    EXPECT_EQ(DictionaryDisplayName(AppFile("dico-nouveaux-mots.dic")), "dico-nouveaux-mots");

    const std::string created = CreateDictionary("Histoire");
    EXPECT_EQ(created, UserDataFile("Histoire.dic"));
    EXPECT_EQ(Read(created), "");
    RefreshDictionaryFiles();
    // The expected order goes by file name with capitals before small letters, D, H, then d,
    // whichever folder each file is in. "notes.txt" is left out for its extension.
    EXPECT_EQ(g_dictionaryFiles,
              (std::vector<std::string>{AppFile("Dictionnaire-anglais.dic"), UserDataFile("Histoire.dic"),
                                        AppFile("dico-nouveaux-mots.dic")}));
    // An existing dictionary of that name is kept as it is.
    std::ofstream(created, std::ios::app) << "roi\t4\n";
    EXPECT_EQ(CreateDictionary("Histoire"), created);
    EXPECT_EQ(Read(created), "roi\t4\n");
    // The name becomes part of a path, so a separator or ".." could lead out of the user folder.
    // An empty result is how the caller learns of the refusal.
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b"})
        EXPECT_EQ(CreateDictionary(bad), "") << bad;

    EXPECT_TRUE(DeleteDictionary(created));
    EXPECT_FALSE(std::filesystem::exists(created));
    EXPECT_FALSE(DeleteDictionary(AppFile("Dictionnaire-anglais.dic"))); // shipped: stays
    EXPECT_TRUE(std::filesystem::exists(AppFile("Dictionnaire-anglais.dic")));
}

TEST_F(UserDictionaries, EditorTextAndRewrite) {
    const std::string path = WriteApp("Mots.dic", "chat\t3\nchien 12\r\n\nloup\t1\n");
    bool opened = false;
    // The text is rebuilt from the words and priorities: a space between them becomes a tab, CR LF
    // becomes LF and the empty line goes.
    EXPECT_EQ(DictionaryEditorText(path, &opened), "chat\t3\nchien\t12\nloup\t1\n");
    EXPECT_TRUE(opened);
    // The flag is still true from the call before, so this passes only if the function sets it to
    // false itself.
    DictionaryEditorText(AppFile("absent.dic"), &opened);
    EXPECT_FALSE(opened);
    // A lone CR counts as a line end, and the last line gets the LF it lacks. Without that LF, a
    // word appended later would run into "2".
    ASSERT_TRUE(WriteDictionaryText(path, "chat\t3\rloup\t2"));
    EXPECT_EQ(Read(UserDataFile("Mots.dic")), "chat\t3\nloup\t2\n");
    EXPECT_EQ(DictionaryOpenProblemMessage("/d/x.dic"), W("problème d'ouverture du  dictionnaire /d/x.dic !"));
}

TEST_F(UserDictionaries, NoFileInADictionarysPlaceIsWrittenOrWaitedOn) {
    const std::filesystem::path words = NewWordsDictionaryPath();
    const std::filesystem::path created = UserDataFile("Histoire.dic");
    // The folder is made here because the odd file is put in place before any add could create it.
    std::filesystem::create_directories(words.parent_path());
    for (const hostile::NotAFile kind : hostile::kNotALockFile) {
        SCOPED_TRACE(hostile::Name(kind));
        hostile::Make(words, kind);
        // Starts as Added so that, for each kind but Dangling, a result left unset fails the check
        // below.
        AddWordResult result = AddWordResult::Added;
        // Opening something other than a regular file can block for good, so the call runs under a
        // time limit and a hang ends the test.
        ASSERT_TRUE(hostile::ReturnsInTime([&] { result = AddNewWordToDictionary("mot", 1, ""); }, words));
        // A link to nowhere is followed as any link: the word goes into the file it names.
        EXPECT_EQ(result, kind == hostile::NotAFile::Dangling ? AddWordResult::Added : AddWordResult::FileNotWritten);
        EXPECT_TRUE(IsInDictionary("mot"));
        hostile::Make(created, kind);
        // "?" is neither a path nor the empty refusal, so a value never assigned is noticed.
        std::string made = "?";
        ASSERT_TRUE(hostile::ReturnsInTime([&] { made = CreateDictionary("Histoire"); }, created));
        EXPECT_EQ(made, "");
        std::error_code ignored;
        // Following the dangling link created its target, which is removed before the next kind.
        // For the other kinds there is nothing to remove, and the error code keeps this from
        // throwing.
        std::filesystem::remove(words.string() + ".absent", ignored);
    }
}
