#include "app/menubar/MenuBarSearchView.h"

#include "app/base/L.h"
#include "app/kit/PermissionHelp.h"
#include "app/menubar/MenuBarItemIcon.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/SymbolImages.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

QFrame* line(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setStyleSheet(QStringLiteral("color: rgba(255,255,255,30);"));
    return frame;
}

// One line of the list: icon, name, move button, place badge. A click
// anywhere on it chooses it.
class RowWidget : public QWidget {
public:
    RowWidget(const MenuBarSearchModel::Row& row, bool selected, std::function<void()> choose,
        std::function<void(bool hide)> move, QWidget* parent)
        : QWidget(parent), selected_(selected), choose_(std::move(choose))
    {
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 6, 10, 6);
        layout->setSpacing(10);
        auto* icon = new QLabel(this);
        icon->setFixedSize(20, 20);
        const double ratio = devicePixelRatioF();
        if (const auto image = MenuBarItemIcon::appIcon(row.item))
            icon->setPixmap(image->pixmap(QSize(20, 20), ratio));
        else
            icon->setPixmap(desktop::symbolPixmap("menubar.rectangle", 16, QColor(160, 160, 160), ratio));
        layout->addWidget(icon);
        auto* name = new QLabel(QString::fromStdString(row.item.name()), this);
        QFont nameFont = name->font();
        nameFont.setPointSizeF(13);
        name->setFont(nameFont);
        layout->addWidget(name, 1);
        if (const auto button = MenuBarSearchView::moveButton(row.place)) {
            move_ = new QPushButton(button->first, this);
            move_->setToolTip(button->second);
            const bool hide = row.place == MenuBarLayout::Place::shown;
            QObject::connect(move_, &QPushButton::clicked, this, [move = std::move(move), hide] { move(hide); });
            layout->addWidget(move_);
        }
        if (const auto badge = MenuBarSearchView::badge(row.place)) {
            auto* label = new QLabel(*badge, this);
            label->setStyleSheet(QStringLiteral(
                "font-size: 10pt; font-weight: 600; color: palette(mid); padding: 2px 6px;"
                "background: rgba(127,127,127,20); border-radius: 8px;"));
            layout->addWidget(label);
        }
        updateButton(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!selected_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor accent = palette().color(QPalette::Highlight);
        accent.setAlphaF(0.25f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            choose_();
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::HoverEnter)
            updateButton(true);
        else if (event->type() == QEvent::HoverLeave)
            updateButton(false);
        return QWidget::event(event);
    }

private:
    void updateButton(bool hover)
    {
        if (!move_)
            return;
        const bool full = hover || selected_;
        move_->setStyleSheet(full ? QString() : QStringLiteral("QPushButton { color: rgba(127,127,127,153); }"));
    }

    bool selected_;
    std::function<void()> choose_;
    QPushButton* move_ = nullptr;
};

} // namespace

MenuBarSearchView::MenuBarSearchView(MenuBarSearchModel& model, bool needsAccess, std::function<void(const Row&)> choose,
    std::function<void(const Row&, bool)> move, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , choose_(std::move(choose))
    , move_(std::move(move))
    , close_(std::move(close))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* search = new QHBoxLayout();
    search->setContentsMargins(14, 14, 14, 14);
    search->setSpacing(8);
    auto* glass = new QLabel(this);
    glass->setPixmap(desktop::symbolPixmap("magnifyingglass", 16, QColor(150, 150, 150), devicePixelRatioF()));
    search->addWidget(glass);
    field_ = new QLineEdit(this);
    field_->setFrame(false);
    field_->setPlaceholderText(L("Search the menu bar"));
    QFont fieldFont = field_->font();
    fieldFont.setPointSizeF(16);
    field_->setFont(fieldFont);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    field_->setText(QString::fromStdString(model_.query()));
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setQuery(text.toStdString()); });
    field_->installEventFilter(this);
    search->addWidget(field_, 1);
    auto* closeButton = new QToolButton(this);
    closeButton->setAutoRaise(true);
    closeButton->setIcon(desktop::systemSymbol("xmark.circle.fill"));
    closeButton->setIconSize(QSize(15, 15));
    closeButton->setToolTip(L("Close"));
    connect(closeButton, &QToolButton::clicked, this, [this] { close_(); });
    search->addWidget(closeButton);
    layout->addLayout(search);

    if (needsAccess) {
        auto* hint = new QPushButton(desktop::systemSymbol("hand.raised"),
            L("Allow Accessibility to see what each item is. Already on? Remove Quillmere from the list and add it again"),
            this);
        hint->setFlat(true);
        hint->setStyleSheet(QStringLiteral("text-align: left; font-size: 11.5pt; color: palette(mid); margin: 0 14px 8px 14px;"));
        // There is nothing to switch on here: the press says what is missing
        // and leaves the search open.
        connect(hint, &QPushButton::clicked, this, [] {
            desktop::Permissions::shared().promptForAccessibility();
            permission_help::announce();
        });
        layout->addWidget(hint);
    }
    layout->addWidget(line(this));

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    list_ = new QWidget(scroll_);
    list_->setAutoFillBackground(false);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(6, 6, 6, 6);
    listLayout_->setSpacing(2);
    listLayout_->setAlignment(Qt::AlignTop);
    scroll_->setWidget(list_);
    layout->addWidget(scroll_, 1);
    empty_ = new QLabel(this);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet(QStringLiteral("color: palette(mid);"));
    layout->addWidget(empty_, 1);

    layout->addWidget(line(this));
    auto* legend = new QLabel(L("↑↓ choose · ⏎ open · esc close"), this);
    legend->setAlignment(Qt::AlignCenter);
    legend->setStyleSheet(QStringLiteral("font-size: 10.5pt; color: rgba(127,127,127,160); padding: 6px;"));
    layout->addWidget(legend);

    connect(&model_, &MenuBarSearchModel::changed, this, &MenuBarSearchView::rebuild);
    rebuild();
}

std::optional<QString> MenuBarSearchView::badge(MenuBarLayout::Place place)
{
    switch (place) {
    case MenuBarLayout::Place::shown:
        return std::nullopt;
    case MenuBarLayout::Place::hidden:
        return L("Hidden");
    case MenuBarLayout::Place::alwaysHidden:
        return L("Always hidden");
    case MenuBarLayout::Place::behindNotch:
        return L("Behind the notch");
    case MenuBarLayout::Place::offScreen:
        return L("Off screen");
    }
    return std::nullopt;
}

std::optional<std::pair<QString, QString>> MenuBarSearchView::moveButton(MenuBarLayout::Place place)
{
    if (place == MenuBarLayout::Place::shown)
        return std::pair{L("Hide"), L("Move it left of the divider, into the hidden section")};
    if (place == MenuBarLayout::Place::hidden)
        return std::pair{L("Show"), L("Move it right of the divider, so it is always shown")};
    return std::nullopt;
}

QString MenuBarSearchView::emptyText(const std::string& query)
{
    return query.empty() ? L("No menu bar items found") : L("Nothing called “%@”", query);
}

QList<QWidget*> MenuBarSearchView::rowWidgets() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < listLayout_->count(); ++i)
        if (QWidget* widget = listLayout_->itemAt(i)->widget())
            rows << widget;
    return rows;
}

void MenuBarSearchView::rebuild()
{
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        // A row may be running the click that rebuilds the list.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const auto& rows = model_.rows();
    const bool none = rows.empty();
    scroll_->setVisible(!none);
    empty_->setVisible(none);
    empty_->setText(none ? emptyText(model_.query()) : QString());
    QWidget* selectedRow = nullptr;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row row = rows[i];
        auto* widget = new RowWidget(row, i == model_.selected(), [this, row] { choose_(row); },
            [this, row](bool hide) { move_(row, hide); }, list_);
        listLayout_->addWidget(widget);
        widget->show();
        if (i == model_.selected())
            selectedRow = widget;
    }
    if (selectedRow && model_.selected() != shownSelection_) {
        shownSelection_ = model_.selected();
        list_->adjustSize();
        scroll_->ensureWidgetVisible(selectedRow, 0, 0);
    }
    if (field_->text().toStdString() != model_.query())
        field_->setText(QString::fromStdString(model_.query()));
}

void MenuBarSearchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.94f);
    painter.fillPath(shape, material);
    painter.setPen(QPen(QColor(255, 255, 255, 31), 1));
    painter.drawPath(shape);
}

bool MenuBarSearchView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close_();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MenuBarSearchView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    field_->setFocus();
}

} // namespace quillmere
