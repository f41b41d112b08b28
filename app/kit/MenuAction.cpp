#include "app/kit/MenuAction.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace quillmere {

MenuAction::MenuAction(std::function<void()> action, QObject* parent)
    : QObject(parent)
    , action_(std::move(action))
{
}

void MenuAction::run()
{
    if (action_)
        action_();
}

QAction* MenuAction::addItem(QMenu& menu, const QString& title, std::function<void()> action)
{
    auto* item = new QAction(title, &menu);
    auto* target = new MenuAction(std::move(action), item);
    item->setData(QVariant::fromValue<QObject*>(target));
    QObject::connect(item, &QAction::triggered, target, &MenuAction::run);
    menu.addAction(item);
    return item;
}

} // namespace quillmere
