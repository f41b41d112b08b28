#pragma once

#include "platform/desktop/Geometry.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Pictures the simulated desktop shows, drawn in code so that every run sees
// the same pixels: real text for recognition and redaction, real edges for
// the window picker.
namespace quillmere::desktop::scenery {

// A desktop picture: a diagonal gradient with soft hills, one colour scheme
// per variant.
QImage wallpaper(QSize pixels, int variant);

// A document window: a title bar with its title over a white page of text
// lines. Lines holding CJK text are set in the simplified Chinese face.
QImage documentWindow(Size points, double scale, const QString& title, const QStringList& lines);

// A folder window: a title bar over rows of coloured file icons and names.
QImage folderWindow(Size points, double scale, const QString& title, const QStringList& files);

} // namespace quillmere::desktop::scenery
