#include "app/settings/SettingsTabsAccessibility.h"

#include "app/settings/SettingsTabs.h"

#include <QAccessibleWidget>

namespace quillmere {

namespace {

class TabElement final : public QAccessibleWidget {
public:
    explicit TabElement(SettingsTabButton* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return tab()->accessibleName().isEmpty() ? tab()->text() : tab()->accessibleName();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = tab()->isChecked();
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            tab()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    SettingsTabButton* tab() const { return static_cast<SettingsTabButton*>(widget()); }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("quillmere::SettingsTabButton"))
        return new TabElement(static_cast<SettingsTabButton*>(object));
    if (className == QLatin1String("quillmere::SettingsTabRow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::PageTabList);
    return nullptr;
}

} // namespace

void installSettingsTabsAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace quillmere
