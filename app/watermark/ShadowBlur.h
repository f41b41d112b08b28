#pragma once

#include <QImage>

// The soft edge of drop shadows: an approximate Gaussian blur of a coverage
// mask. A shadow whose blur is b (in the platform's shadow terms) uses
// sigma = b / 2.
namespace quillmere::ShadowBlur {

// Blurs a Format_Alpha8 mask in place: three box passes, each across and
// down; pixels beyond the edges count as clear, so give the mask room.
void blurAlpha(QImage& mask, double sigma);

// How many pixels a blur of `sigma` spreads a shape.
int reach(double sigma);

} // namespace quillmere::ShadowBlur
