#include "app/shelf/ShelfAccessibility.h"

#include "app/base/L.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/shelf/ShelfActions.h"
#include "app/shelf/ShelfCarousel.h"
#include "core/history/ClipLook.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <map>

namespace quillmere {

namespace {

class CardElement final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardElement(ShelfCarousel* row, std::int64_t id) : row_(row), id_(id) {}

    bool isValid() const override { return row_ && item(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(row_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QWindow* window() const override { return row_ && row_->window() ? row_->window()->windowHandle() : nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        const auto clip = item();
        if (kind != QAccessible::Name || !clip)
            return {};
        return QString::fromStdString(ClipLook::spoken(*clip, [](std::string_view english) {
            return L(std::string(english)).toStdString();
        }));
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!row_)
            return {};
        const QRect local = row_->cardRect(id_).toAlignedRect();
        return QRect(row_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = row_ && row_->actions().model().selectedID() == id_;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        const auto clip = item();
        return {pressAction(), L("Paste as plain text"), L(clip && clip->pinned ? "Unpin" : "Pin")};
    }
    void doAction(const QString& name) override
    {
        const auto clip = item();
        if (!row_ || !clip)
            return;
        if (name == pressAction())
            row_->actions().pasteCard(*clip, false);
        else if (name == L("Paste as plain text"))
            row_->actions().pasteCard(*clip, true);
        else if (name == L("Pin") || name == L("Unpin"))
            row_->actions().togglePinned(*clip);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    std::int64_t id() const { return id_; }

private:
    std::optional<ClipItem> item() const
    {
        if (!row_)
            return std::nullopt;
        const auto& items = row_->actions().model().items();
        const auto found = std::ranges::find(items, id_, &ClipItem::id);
        return found == items.end() ? std::nullopt : std::optional(*found);
    }

    QPointer<ShelfCarousel> row_;
    std::int64_t id_;
};

class RowElement final : public QAccessibleWidget {
public:
    explicit RowElement(ShelfCarousel* row) : QAccessibleWidget(row, QAccessible::List) {}
    ~RowElement() override
    {
        for (const auto& [id, element] : cards_)
            QAccessible::deleteAccessibleInterface(element);
    }

    ShelfCarousel* row() const { return static_cast<ShelfCarousel*>(widget()); }

    int childCount() const override { return int(row()->layout().cards.size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto& cards = row()->layout().cards;
        if (index < 0 || index >= int(cards.size()))
            return nullptr;
        const std::int64_t id = cards[std::size_t(index)].id;
        auto found = cards_.find(id);
        if (found == cards_.end()) {
            auto* element = new CardElement(row(), id);
            found = cards_.emplace(id, QAccessible::registerAccessibleInterface(element)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto item = row()->cardAt(row()->mapFromGlobal(QPoint(x, y)));
        if (!item)
            return nullptr;
        const auto& cards = row()->layout().cards;
        const auto found = std::ranges::find(cards, item->id, &carousel::Slot::id);
        return child(int(found - cards.begin()));
    }

private:
    mutable std::map<std::int64_t, QAccessible::Id> cards_;
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("quillmere::ShelfCarousel") && object && object->isWidgetType())
        return new RowElement(static_cast<ShelfCarousel*>(object));
    return nullptr;
}

} // namespace

void installShelfAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace quillmere
