// The speech settings window of the writing aid (its voice, speeds, volume, word highlighting and the echo
// while typing) and its reading tool bar.
#pragma once

#include "penwick/app/control_ids.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

namespace penwick {

class CMorello2View;

// The voices listed by PopulateVoices.
int VoiceCount();
bool ChosenVoiceBoosted();

// "Parametres du synhétiseur vocal": every control writes the view's settings at once; "Fermer" hides it.
class DialogSynt : public QDialog, public SpeechSettingsIds {
    Q_OBJECT
public:
    DialogSynt(CMorello2View& view, QWidget* parent = nullptr);

    // Shows the view's current settings in the controls.
    void Refresh();
    void FillVoices(const std::vector<std::string>& names);

    QComboBox* VoiceCombo() const { return m_voices; }
    QSlider* RateSlider() const { return m_rate; }
    QSlider* LetterPauseSlider() const { return m_letterPause; }
    QSlider* VolumeSlider() const { return m_volume; }
    QCheckBox* FollowTextBox() const { return m_follow; }
    QLineEdit* ColourEdit() const { return m_colourEdit; }

    void OnVoiceChange(int index);
    void OnRateSlider(int position);
    void OnLetterPauseSlider(int position);
    void OnVolumeSlider(int position);
    void OnFollowText(bool on);
    void OnChooseColour();

private:
    void ShowColour();
    void SaveUnlessDragged(const QSlider* slider);
    CMorello2View& m_view;
    bool m_refreshing = false;
    QComboBox* m_voices = nullptr;
    QSlider* m_rate = nullptr;
    QSlider* m_letterPause = nullptr;
    QSlider* m_volume = nullptr;
    QCheckBox* m_follow = nullptr;
    QLineEdit* m_colourEdit = nullptr;
    QCheckBox* m_readCharacter = nullptr;
    QCheckBox* m_readWord = nullptr;
    QCheckBox* m_spell = nullptr;
    QCheckBox* m_sentence = nullptr;
};

// The reading tool bar: eight pictures that run the view's reading commands.
class CDialogToolBar : public QDialog {
    Q_OBJECT
public:
    explicit CDialogToolBar(CMorello2View& view, QWidget* parent = nullptr);
    // The action of a picture (1062 .. 1070 and 1067), after its border flash (none for 1063).
    void ClickPicture(int id);

private:
    CMorello2View& m_view;
};

// The second reading bar (dialog 167): created hidden with the view, and no command shows it. The reading
// looks at its check box (1117, unticked at start) at each word heard: ticked, the word box (1116) shows the word,
// selected, and the bar takes the focus; unticked, the word box is emptied.
class CDialogToolBara : public QDialog, public WordBarIds {
    Q_OBJECT
public:
    explicit CDialogToolBara(QWidget* parent = nullptr);
    QLineEdit* WordBox() const { return m_wordBox; }
    QCheckBox* ShowWordBox() const { return m_showWord; }
    void ShowSpokenWord(const QString& word);

private:
    QLineEdit* m_wordBox = nullptr;
    QCheckBox* m_showWord = nullptr;
};

} // namespace penwick
