#pragma once

#include <QColor>

// The monitor's colours, one per kind of reading.
namespace quillmere::monitorColors {

inline const QColor blue{0, 122, 255};
inline const QColor purple{175, 82, 222};
inline const QColor teal{48, 176, 199};
inline const QColor orange{255, 149, 0};
inline const QColor yellow{255, 204, 0};
inline const QColor red{255, 59, 48};

} // namespace quillmere::monitorColors
