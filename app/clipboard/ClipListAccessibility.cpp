#include "app/clipboard/ClipListAccessibility.h"

#include "app/base/L.h"
#include "app/clipboard/ClipListModel.h"
#include "app/clipboard/ClipListView.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "core/history/ClipLook.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace quillmere {

namespace {

// One row, followed by its clip id: it stays the same element while the
// list reloads around it and turns invalid once the clip is gone.
class RowElement final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowElement(ClipListView* list, std::int64_t id) : list_(list), id_(id) {}

    bool isValid() const override { return list_ && row(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QWindow* window() const override { return list_ && list_->window() ? list_->window()->windowHandle() : nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        const auto at = row();
        if (kind != QAccessible::Name || !at)
            return {};
        return QString::fromStdString(ClipLook::spoken(list_->rows().item(*at), [](std::string_view english) {
            return L(std::string(english)).toStdString();
        }));
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        const auto at = row();
        if (!at)
            return {};
        const QRect local = list_->visualRect(list_->rows().index(*at));
        return QRect(list_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = list_ && list_->rows().viewModel().selectedID() == id_;
        s.invisible = !list_ || !list_->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        const auto at = row();
        if (name != pressAction() || !at)
            return;
        // The row's clip, as Return pastes the selected one: never plain.
        ClipboardViewModel& model = list_->rows().viewModel();
        const ClipItem item = list_->rows().item(*at);
        model.onPaste(item, false);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::optional<int> row() const { return list_ ? list_->rows().row(id_) : std::nullopt; }

    QPointer<ClipListView> list_;
    std::int64_t id_;
};

class ListElement final : public QAccessibleWidget {
public:
    explicit ListElement(ClipListView* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~ListElement() override
    {
        for (const auto& [id, element] : rows_)
            QAccessible::deleteAccessibleInterface(element);
    }

    ClipListView* list() const { return static_cast<ClipListView*>(widget()); }

    int childCount() const override { return list()->rows().rowCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        const std::int64_t id = list()->rows().item(index).id;
        auto found = rows_.find(id);
        if (found == rows_.end())
            found = rows_.emplace(id, QAccessible::registerAccessibleInterface(new RowElement(list(), id))).first;
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (this->child(index) == child)
                return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    mutable std::map<std::int64_t, QAccessible::Id> rows_;
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("quillmere::ClipListView") && object && object->isWidgetType())
        return new ListElement(static_cast<ClipListView*>(object));
    return nullptr;
}

} // namespace

void installClipListAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace quillmere
