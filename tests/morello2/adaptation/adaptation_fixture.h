// Shared set-up of the adaptation tests: the colouring windows built fresh, an editor with a text, helpers.
#pragma once

#include "morello2/adaptation/char_classes.h"
#include "morello2/adaptation/colouring_file.h"
#include "morello2/adaptation/colouring_windows.h"
#include "morello2/adaptation/syllables.h"
#include "morello2/adaptation/treatment_frame.h"
#include "morello2/adaptation/treatment_state.h"
#include "morello2/app/app_globals.h"
#include "platform/richedit/rich_edit.h"
#include "platform/system/cp1252.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class AdaptationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTreatmentState();
        ResetCharClassState();
        g_defaultBackColour = 0xFFFFFF;
        ASSERT_TRUE(m_dir.isValid());
        g_appFolder = m_dir.path().toStdString();
        // A portable program folder: the colouring file is written beside the program, where the tests read it.
        platform::SetAppFolder(g_appFolder);
        QFile marker(m_dir.filePath(QString::fromLatin1(platform::kPortableMarkerName.data())));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        DestroyColouringWindows();
        CreateColouringWindows();
        ASSERT_TRUE(ConfigWindow->IsCreated());
        ASSERT_TRUE(ComplexSoundsWindow->IsCreated());
        edit = std::make_unique<platform::RichEdit>();
        edit->resize(600, 400);
        GetColouringActions() = ColouringActions{};
        GetColouringActions().activeEditor = [this] { return edit.get(); };
        GetColouringActions().syllableImpregnation = [this] { CutSyllables(*edit, 1, 1); };
    }
    void TearDown() override {
        GetColouringActions() = ColouringActions{};
        edit.reset();
        DestroyColouringWindows();
        platform::SetAppFolder({});
    }
    // Sets a text given in UTF-8.
    void SetText(const char* utf8) { edit->SetText(platform::Utf8ToCp1252(utf8)); }
    std::string TextUtf8() const { return platform::Cp1252ToUtf8(edit->GetText()); }
    platform::ColorRef TextColourAt(int pos) const { return edit->GetCharFormatAt(pos).textColor; }
    platform::ColorRef BackColourAt(int pos) const { return edit->GetCharFormatAt(pos).backColor; }
    // Sets a check box as the user would, by clicking it when it is not already as wanted.
    static void Tick(platform::ui::Dialog* d, int id, bool on) {
        if (d->IsChecked(id) != on) d->Click(id);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<platform::RichEdit> edit;
};

inline constexpr platform::ColorRef kRed = platform::Rgb(255, 0, 0);
inline constexpr platform::ColorRef kBlue = platform::Rgb(0, 0, 255);
inline constexpr platform::ColorRef kGrey = platform::Rgb(155, 155, 155);
inline constexpr platform::ColorRef kBlack = platform::Rgb(0, 0, 0);
