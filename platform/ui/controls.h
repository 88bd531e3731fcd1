// Controls of our own that the templates place: the picture button with its flash and the colour button.
#pragma once

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace platform::ui {

/// How long a picture button shows its border before its action runs.
inline constexpr int kFlashMs = 200;

/// Shows a border around the widget for kFlashMs, removes it, then runs `then` (when the widget still
/// exists). The event loop keeps running during the flash.
void FlashBorder(QWidget* widget, std::function<void()> then = {});

/// The two 20-colour palettes of the colour buttons: black first for text colours, white first for highlight
/// colours; the other 18 entries are the same.
const std::array<QColor, 20>& TextPalette();
const std::array<QColor, 20>& HighlightPalette();

/// A label whose picture is drawn when it is first needed: when the label is polished (before its first show),
/// or asked for its size. Windows made ahead of their use draw none of their pictures until then. A picture or a
/// text given to the label meanwhile stands: the waiting picture is dropped.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    void SetPictureLater(std::function<QPixmap()> draw) { m_draw = std::move(draw); }
    bool PictureWaits() const { return bool(m_draw); }
    /// The picture waiting to be drawn is not wanted (another was given, or none).
    void DropWaitingPicture() { m_draw = nullptr; }
    /// QLabel's, without the waiting picture.
    void setPixmap(const QPixmap& picture);
    void clear();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    void DrawWaitingPicture() const;
    mutable std::function<QPixmap()> m_draw;
};

/// A picture that notifies clicks. A click flashes its border (FlashBorder) and then emits clicked(); a
/// click during the flash is ignored.
class PictureButton : public PictureLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    /// Runs a click as the user's: the flash, then clicked().
    void Click();
    /// True while the border shows.
    bool IsFlashing() const { return m_flashing; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_flashing = false;
};

/// A named group of colours in a colour button's popup; names are the colours' tooltips.
struct ColourGroup {
    QString title;
    std::vector<QColor> colours;
    QStringList names;
    bool byColumns = false; ///< the colours fill the grid column by column (theme shades)
};

/// A colour button: shows its colour; its popup offers an optional automatic entry, grids of colours in
/// groups, and an optional entry that opens the colour dialog (through the dialog seam). Choosing anything
/// emits colourChosen.
class ColourButton : public QToolButton {
    Q_OBJECT
public:
    explicit ColourButton(QWidget* parent = nullptr);

    /// The colour shown; when the automatic entry was chosen, the automatic colour.
    QColor Colour() const;
    /// Sets the colour without notifying; the automatic state ends.
    void SetColour(const QColor& colour);
    /// True when the automatic entry is the current choice.
    bool IsAutomatic() const { return m_automaticChosen; }

    /// One untitled group holding the palette's colours.
    void SetPalette(const std::vector<QColor>& colours);
    template <size_t N> void SetPalette(const std::array<QColor, N>& colours) {
        SetPalette(std::vector<QColor>(colours.begin(), colours.end()));
    }
    void SetGroups(std::vector<ColourGroup> groups);
    const std::vector<ColourGroup>& Groups() const { return m_groups; }
    /// The automatic entry: its label (may be empty) and its colour.
    void EnableAutomatic(const QString& label, const QColor& colour);
    std::optional<QString> AutomaticLabel() const { return m_automaticLabel; }
    QColor AutomaticColour() const { return m_automaticColour; }
    /// The entry that opens the colour dialog, e.g. "Plus de couleurs...", with its tooltip.
    void EnableOther(const QString& label, const QString& tooltip = QString());
    std::optional<QString> OtherLabel() const { return m_otherLabel; }
    void SetColumns(int columns);
    int Columns() const { return m_columns; }
    void SetBoxSize(QSize size);
    /// A picture drawn above a bar of the current colour (the ribbon's text and highlight colour buttons);
    /// a null icon shows the colour alone.
    void SetBaseIcon(const QIcon& icon);

    /// The user's actions, for tests and keyboard use: pick a colour, the automatic entry, or the other
    /// entry (which asks the colour dialog seam and changes nothing when it is cancelled).
    void ChooseColour(const QColor& colour);
    void ChooseAutomatic();
    void ChooseOther();

    /// The popup as it would open now (built on demand).
    QMenu* Popup();

signals:
    void colourChosen(const QColor& colour);

private:
    void RebuildPopup();
    void UpdateIcon();

    QColor m_colour = Qt::black;
    bool m_automaticChosen = false;
    std::optional<QString> m_automaticLabel;
    QColor m_automaticColour = Qt::black;
    std::optional<QString> m_otherLabel;
    QString m_otherTooltip;
    std::vector<ColourGroup> m_groups;
    int m_columns = 10;
    QSize m_boxSize{16, 16};
    QIcon m_baseIcon;
    QMenu* m_menu = nullptr;
    bool m_dirty = true;
};

/// Puts a slider in a row, between a minus and a plus button when zoomButtons is set (each moves it by its page
/// step), and calls send after each button and when the user lets go of the slider. The ribbon's and the
/// status bar's zoom sliders are built this way; context owns the release connection.
void AddSliderRow(QHBoxLayout* row, QSlider* slider, bool zoomButtons, QObject* context, std::function<void()> send);

} // namespace platform::ui
