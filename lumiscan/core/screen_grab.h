// Grabbing a rectangle of the desktop for the command-line runner.
#pragma once

#include <QImage>
#include <QRect>

// The rectangle's pixels of the whole desktop, through the primary screen; a null image without a screen.
QImage grabScreenRect(const QRect& rect);
