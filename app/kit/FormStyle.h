#pragma once

#include <QColor>
#include <QString>

#include <initializer_list>

class QLabel;
class QPalette;
class QWidget;

// The small shared look of the watermark forms and bars.
namespace quillmere::FormStyle {

// Text that matters less: the palette's text colour, dimmed.
QColor secondary(const QPalette& palette);

// A row title: 11 points, secondary, right-aligned in a column.
QLabel* rowLabel(QWidget* parent);

// Gives row titles one column, `least` points wide or as wide as the
// longest title needs in the language shown.
void alignRowLabels(std::initializer_list<QLabel*> labels, int least = 78);

// A note under the controls: caption size, secondary, wrapping.
QLabel* note(QWidget* parent);

// A caption: small, secondary, one line.
QLabel* caption(QWidget* parent);

// The small control size: 11-point text throughout the widget.
void useSmallControls(QWidget* widget);

// Whether the palette is a dark appearance.
bool isDark(const QPalette& palette);

} // namespace quillmere::FormStyle
