#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

// The system interface font: the face the platform draws its own interface
// and the editor's text with. Here it is Inter when installed (it has every
// weight from thin to black), else the desktop's general font.
namespace quillmere::desktop::SystemFont {

QString family();

// Qt's weight (1…1000) for a weight on the platform's scale: ultra-light −0.8,
// thin −0.6, light −0.4, regular 0, medium 0.23, semibold 0.3, bold 0.4,
// heavy 0.56, black 0.62; values in between are interpolated.
int qtWeight(double weight);

// The font at a fractional size in pixels of `device` (or of a 72-dpi
// reference device, on which points are pixels, when none is given). No
// hinting, so widths grow linearly with the size. Safe on any thread.
QFont font(double pixels, double weight, const QPaintDevice* device = nullptr);

// A 72-dpi device for measuring fonts made without a device.
const QPaintDevice& referenceDevice();

} // namespace quillmere::desktop::SystemFont
