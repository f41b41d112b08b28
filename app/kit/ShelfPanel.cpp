#include "app/kit/ShelfPanel.h"

namespace quillmere {

ShelfPanel::ShelfPanel()
    : FloatingPanel(QSize(0, 0))
{
    setLevel(statusLevel);
    setHasShadow(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setMouseTracking(true);
}

} // namespace quillmere
