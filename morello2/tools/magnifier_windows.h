// The in-program magnifiers: the lens that follows the spoken word over a frozen picture of the editor, and the
// small panel that starts the full-screen magnifier and opens its settings.
#pragma once

#include "morello2/app/control_ids.h"
#include "platform/ui/dialog.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class CMorello2View;
class CImageWnd;

// The lens: a child of the image window that paints a magnified part of the frozen picture inside a thick mask
// with rounded corners.
class CMagnWnd : public QWidget {
public:
    explicit CMagnWnd(CImageWnd* parent);
    // Draws the lens at the image window's size, zoom and place.
    void DrawLens(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CImageWnd* m_image;
};

// The image window: laid over the editor's text area, it shows a frozen picture of it while the lens is shown,
// so the lens never magnifies itself and the text under it does not flicker.
class CImageWnd : public QWidget {
public:
    // Over the view's text area, hidden.
    explicit CImageWnd(QWidget* viewArea);

    // Shows the lens for a word of magnified size width x height, centred on (x, y) of the view's text area. The
    // caller has just put width and height into lensWidth and lensHeight.
    void MoveLens(int width, int height, int x, int y);
    // Hides the lens and the picture; later MoveLens calls keep it hidden until a reading starts again.
    void HideMagnifier();
    // Takes a new picture of the text area and shows the image window.
    void Recapture();

    CMagnWnd* Lens() const { return lens; }
    const QPixmap& Snapshot() const { return snapshot; }

    int active = 0;
    CMagnWnd* lens = nullptr;
    int lensLeft = 0, lensTop = 0;
    QPixmap snapshot;
    int zoomTenths = 15;
    int lensWidth = 100, lensHeight = 100;
    int highResolution = 0;
    int inverted = 0;
    int stopping = 0;
    int maskPenWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RepaintView();
};

// The image window of a view, laid over the whole view, made the first time it is asked for (the view's overlay
// window).
CImageWnd* ImageWindowOf(CMorello2View& view);
// The lens over the spoken word start..end of the view, at the follow settings of the speech settings window
// (zoom 1.5 to 3, inverted colours, high resolution).
void FollowWordWithLens(CMorello2View& view, int start, int end);
// Hides the view's lens, when it has one.
void HideFollowLens(CMorello2View& view);
// A reading starts: the lens shows again for its words.
void ClearFollowLensStop(CMorello2View& view);

// The magnifier panel (dialog 752): starts the full-screen magnifier and opens its settings.
class CDialogLoupe : public platform::ui::Dialog {
public:
    static constexpr int kTemplateId = magnifierid::kDialog;
    explicit CDialogLoupe(QWidget* parent = nullptr);

    void OnStartMagnifier();
    void OnOpenSettings();

    int screenWidth = 0, screenHeight = 0;

protected:
    void OnInitDialog() override;
};

// Passes the magnifier settings window's seven values to the magnifier library and starts it; counts the starts.
void StartDynamicMagnifier();
extern int g_dynamicMagnifierStarts;
// The magnifier library's start (its Startloupe); tests put a recorder in its place.
extern int (*g_magnifierStart)();
