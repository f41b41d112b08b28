#pragma once

#include <QImage>
#include <QSize>

namespace quillmere {

// A new, uninitialised Format_ARGB32_Premultiplied picture. Large ones are
// backed by memory the kernel may map in huge pages, so that touching a
// screenshot-sized picture for the first time costs a few page faults
// instead of thousands. A null image when the memory cannot be had.
QImage newPicture(QSize size);

} // namespace quillmere
