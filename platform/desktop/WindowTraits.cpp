#include "platform/desktop/WindowTraits.h"

#include <QVariant>
#include <QWidget>

namespace quillmere::desktop {

namespace {
constexpr const char* nonActivatingProperty = "quillmereNonActivating";
}

void markNonActivating(QWidget* window)
{
    window->setProperty(nonActivatingProperty, true);
}

bool isNonActivating(const QWidget* window)
{
    return window && window->window()->property(nonActivatingProperty).toBool();
}

} // namespace quillmere::desktop
