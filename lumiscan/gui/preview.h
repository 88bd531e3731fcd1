// The one-line preview plate beside the capture box, status messages, and the settings dialog's sample.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

class Preview : public QWidget {
    Q_OBJECT
public:
    Preview();

    void setText(const QString& text) { m_text = text; }
    QString text() const { return m_text; }
    void setBackgroundColor(const QColor& color) { backgroundColor = color; }
    void setBorderColor(const QColor& color) { borderColor = color; }
    void setTextColor(const QColor& color) { textColor = color; }
    void setTextFont(const QFont& font) { textFont = font; }
    QFont font() const { return textFont; }

    void hideAndClear();
    int boxHeight() const;
    // The width and height the plate gives itself for the current text, at most maxWidth wide.
    QSize plateSize(int maxWidth) const;
    // Shows the text in the bottom-right corner of the default screen for 1500 ms.
    void showMessage(const QString& text);

    int horizontalPadding = 10;
    int verticalPadding = 6;
    QColor textColor{128, 128, 128, 255};
    QColor backgroundColor{8, 8, 8, 255};
    QColor borderColor{128, 128, 128, 255};
    QFont textFont{QStringLiteral("Arial"), 16};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QTimer hideTimer;
};

// Where the live preview's top-left corner goes for a position name, a capture rectangle, the preview's height
// and the default screen's available geometry. Unknown names behave as "Fixed - Top Left".
QPoint previewPosition(const QString& position, const QRect& captureRect, int boxHeight, const QRect& available);

// The seven position names in the settings dialog's order, with their icons.
struct PreviewPositionChoice {
    const char* name;
    const char* icon;
};
extern const PreviewPositionChoice kPreviewPositions[7];

// A checkerboard with a sample capture box or preview plate drawn on it.
class SampleBox : public QWidget {
public:
    explicit SampleBox(QWidget* parent = nullptr);

    // The rectangles painted in capture-box mode: the fill and the frame (QPainter::drawRect's rectangle).
    QRect captureFillRect() const;
    QRect captureFrameRect() const;

    int horizontalPadding = 10;
    int verticalPadding = 6;
    QString text = QStringLiteral("Sample Preview Text");
    QColor textColor{128, 128, 128, 255};
    QColor backgroundColor{255, 0, 0, 100};
    QColor borderColor{255, 0, 0, 255};
    QFont textFont{QStringLiteral("Arial"), 16};
    bool captureBoxMode = true;

protected:
    void paintEvent(QPaintEvent* event) override;
};
