#include "app/clipboard/ClipListView.h"

#include "app/clipboard/AppIcons.h"
#include "app/clipboard/ClipListAccessibility.h"
#include "app/clipboard/ClipListModel.h"
#include "app/clipboard/ClipRowDelegate.h"
#include "app/clipboard/ClipRowMenu.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/Thumbnails.h"
#include "platform/desktop/Workspace.h"

#include <QMenu>
#include <QMouseEvent>

namespace quillmere {

ClipListView::ClipListView(ClipboardViewModel& model, Localization& localization, QWidget* parent)
    : QListView(parent), model_(model), localization_(localization),
      rows_(new ClipListModel(model, Thumbnails::shared(), this)),
      delegate_(new ClipRowDelegate(AppIcons::shared(), desktop::Workspace::shared(), localization, this))
{
    installClipListAccessibility();
    setModel(rows_);
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Half the gap on each side of a row; the padding makes up the rest.
    setSpacing(rowSpacing / 2);
    setViewportMargins(padding - rowSpacing / 2, padding - rowSpacing / 2, padding - rowSpacing / 2,
                       padding - rowSpacing / 2);
    setFixedWidth(columnWidth);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setContextMenuPolicy(Qt::CustomContextMenu);

    connect(&model_, &ClipboardViewModel::selectedIDChanged, this, &ClipListView::revealSelection);
    connect(&model_, &ClipboardViewModel::itemsChanged, this, &ClipListView::revealSelection);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = indexAt(at);
        if (!index.isValid())
            return;
        const std::unique_ptr<QMenu> menu = menuFor(index.row());
        menu->exec(viewport()->mapToGlobal(at));
    });
}

ClipListView::~ClipListView() = default;

std::unique_ptr<QMenu> ClipListView::menuFor(int row, NamePrompt prompt)
{
    auto menu = std::make_unique<QMenu>();
    ClipRowMenu::fill(*menu, rows_->item(row), model_, localization_, std::move(prompt));
    return menu;
}

void ClipListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton)
        model_.setSelectedID(rows_->item(index.row()).id);
    QListView::mousePressEvent(event);
}

void ClipListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        const ClipItem item = rows_->item(index.row());
        model_.onPaste(item, false);
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void ClipListView::revealSelection()
{
    const auto& id = model_.selectedID();
    if (!id)
        return;
    if (const auto row = rows_->row(*id))
        scrollTo(rows_->index(*row), QAbstractItemView::EnsureVisible);
}

} // namespace quillmere
