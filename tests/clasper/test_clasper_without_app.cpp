// libClasper.so loaded by a program that has no QApplication: the magnifier refuses to start and nothing breaks.
#include <QCoreApplication>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using SetConfFn = int (*)(int, int, float, int, int, int, int);
using StartloupeFn = int (*)();
using StartMMFn = int (*)(int, int, int, int, int, int, int, int, int);
using GetFFn = int (*)();

// Loads the shared library the way a foreign program does, through dlopen and dlsym alone, and
// calls its exports where no widget can exist. The same sequence of calls runs once with no
// application object and once with a bare QCoreApplication. The answers must be the same both
// times, and the sequence stores its own settings first, so it doesn't depend on what an earlier
// test left.
class ClasperWithoutApplication : public testing::Test {
protected:
    void SetUp() override {
        m_handle = dlopen(TELLARO_BIN_DIR "/libClasper.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        m_setConf = reinterpret_cast<SetConfFn>(dlsym(m_handle, "SetConf"));
        m_startloupe = reinterpret_cast<StartloupeFn>(dlsym(m_handle, "Startloupe"));
        m_startMM = reinterpret_cast<StartMMFn>(dlsym(m_handle, "StartMM"));
        m_getF = reinterpret_cast<GetFFn>(dlsym(m_handle, "GetF"));
        // A fatal failure here keeps the test body from calling a null function pointer. TearDown
        // still runs.
        ASSERT_TRUE(m_setConf && m_startloupe && m_startMM && m_getF);
    }
    void TearDown() override {
        if (m_handle) dlclose(m_handle);
    }

    void ExpectEveryExportAnswersWithoutAWindow() {
        EXPECT_EQ(m_setConf(500, 400, 3.0f, 1, 1, 0, 0), 0);
        EXPECT_EQ(m_startloupe(), 0);
        // The last argument is 1 while the stored mode is 0, so handing back the argument would
        // fail.
        EXPECT_EQ(m_startMM(0, 300, 300, 200, 200, 2, 1, 1, 1), 0); // the stored lens mode comes back
        EXPECT_EQ(m_setConf(500, 400, 3.0f, 1, 1, 1, 0), 1);
        EXPECT_EQ(m_startloupe(), 0);
        EXPECT_EQ(m_getF(), 3);
    }

    void* m_handle = nullptr;
    SetConfFn m_setConf = nullptr;
    StartloupeFn m_startloupe = nullptr;
    StartMMFn m_startMM = nullptr;
    GetFFn m_getF = nullptr;
};

TEST_F(ClasperWithoutApplication, NoApplicationAtAll) {
    ExpectEveryExportAnswersWithoutAWindow();
}

TEST_F(ClasperWithoutApplication, AnApplicationWithoutWidgets) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // QCoreApplication keeps references to argc and argv, so they are declared first and outlive
    // it.
    QCoreApplication app(argc, argv);
    ExpectEveryExportAnswersWithoutAWindow();
}

} // namespace
