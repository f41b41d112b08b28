#include "app/kit/PermissionHelp.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/kit/Popover.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Session.h"

#include <QLabel>
#include <QPointer>

namespace quillmere::permission_help {

namespace {

constexpr int kTextWidth = 280;

QPointer<Popover>& current()
{
    static QPointer<Popover> popover;
    return popover;
}

} // namespace

QString explanation(Localization& localization)
{
    return localizedString(localization, desktop::session::x11RequiredNotice, {});
}

void explain(QWidget* button, Localization& localization)
{
    if (!button) {
        announce();
        return;
    }
    if (Popover* open = current())
        open->close();
    auto* text = new QLabel(explanation(localization));
    text->setWordWrap(true);
    text->setFixedWidth(kTextWidth);
    text->setContentsMargins(12, 10, 12, 10);
    text->setAccessibleName(text->text());
    auto* popover = new Popover(button, text);
    current() = popover;
    popover->open();
}

void explain(QWidget* button)
{
    explain(button, Localization::shared());
}

void announce()
{
    Toast::show(explanation(Localization::shared()), QStringLiteral("hand.raised"));
}

Popover* shown()
{
    return current();
}

} // namespace quillmere::permission_help
