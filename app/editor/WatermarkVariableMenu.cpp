#include "app/editor/WatermarkVariableMenu.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/editor/AnnotationModel.h"
#include "app/kit/MenuAction.h"
#include "app/watermark/WatermarkActions.h"
#include "platform/desktop/SymbolImages.h"

#include <QMenu>

namespace quillmere {

WatermarkVariableMenu::WatermarkVariableMenu(AnnotationModel& model, std::function<void(WatermarkVariable)> insert,
                                             QWidget* parent)
    : QToolButton(parent)
    , model_(model)
    , insert_(std::move(insert))
{
    setPopupMode(QToolButton::InstantPopup);
    setIcon(desktop::systemSymbol("curlybraces"));
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* items = new QMenu(this);
    setMenu(items);
    connect(items, &QMenu::aboutToShow, this, &WatermarkVariableMenu::rebuild);
    connect(&Localization::shared(), &Localization::changed, this, [this] { retitle(); });
    retitle();
}

void WatermarkVariableMenu::retitle()
{
    setToolTip(L("Insert the date, time, your name, the app or the size"));
    setAccessibleName(L("Insert a value"));
}

QString WatermarkVariableMenu::example(WatermarkVariable variable) const
{
    WatermarkContext context = model_.watermarkContext();
    const Rect visible = model_.visibleRect();
    context.pixelSize = Size{visible.width(), visible.height()};
    if (const auto value = quillmere::value(variable, context))
        return QString::fromStdString(*value);
    return L("left out when not known");
}

void WatermarkVariableMenu::rebuild()
{
    QMenu& items = *menu();
    items.clear();
    for (const WatermarkVariable variable : allWatermarkVariables) {
        const QString title = WatermarkActions::title(variable) + QStringLiteral("  \u2014  ") + example(variable);
        MenuAction::addItem(items, title, [this, variable] { insert_(variable); });
    }
}

} // namespace quillmere
