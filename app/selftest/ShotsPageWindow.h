#pragma once

#include "platform/desktop/Screens.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

// A plain titled window showing a page at half its pixel size, standing in
// for another application's document behind a staged picture.
namespace quillmere::SelfTest::ShotsPageWindow {

// Shown at once: its frame (title bar included) centred on `centre`
// (global points, y up) and brought to the front, key.
std::unique_ptr<QWidget> show(const QImage& page, const QString& title, QSize content, desktop::Point centre);

// The height a title bar adds above a window's content, in points.
double titleBarHeight(const QWidget& window);

} // namespace quillmere::SelfTest::ShotsPageWindow
