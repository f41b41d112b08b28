#include "app/clipboard/PasteStackHUD.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/clipboard/PasteStackController.h"
#include "app/kit/CapsulePainting.h"
#include "platform/desktop/SymbolImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr int symbolSide = 18;
constexpr int buttonHeight = 20;
constexpr int buttonPadding = 10;

// Sizes are in screen points, one to a logical pixel.
QFont sized(const QWidget* widget, double points, QFont::Weight weight)
{
    QFont font = widget->font();
    font.setPointSizeF(points * 72.0 / widget->logicalDpiY());
    font.setWeight(weight);
    return font;
}

} // namespace

PasteStackHUD::PasteStackHUD(PasteStackController& controller, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);

    symbol_ = new QLabel(this);
    symbol_->setObjectName("symbol");
    const qreal ratio = devicePixelRatioF();
    QPixmap tinted = QPixmap::fromImage(desktop::symbolImage("square.stack.3d.up.fill",
        QSize(symbolSide, symbolSide) * ratio, palette().color(QPalette::Highlight)));
    tinted.setDevicePixelRatio(ratio);
    symbol_->setPixmap(tinted);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addStretch(1);
    title_ = new QLabel(this);
    title_->setObjectName("title");
    // The system faces draw digits of equal width, so the count keeps still.
    title_->setFont(sized(this, 12.5, QFont::DemiBold));
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName("subtitle");
    subtitle_->setFont(sized(this, 10.5, QFont::Normal));
    subtitle_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(title_);
    column->addWidget(subtitle_);
    column->addStretch(1);
    row->addLayout(column);
    row->addStretch(1);

    stop_ = new QPushButton(this);
    stop_->setObjectName("stop");
    stop_->setFont(sized(this, 11, QFont::Normal));
    stop_->setFocusPolicy(Qt::NoFocus);
    connect(stop_, &QPushButton::clicked, &controller_, &PasteStackController::stop);
    row->addWidget(stop_, 0, Qt::AlignVCenter);

    connect(&controller_, &PasteStackController::stackChanged, this, &PasteStackHUD::refresh);
    QuillmereLocale::apply(this, [this] { refresh(); });
    refresh();
}

QString PasteStackHUD::title() const
{
    const int queued = controller_.stack().count();
    return queued == 0 ? L("Paste stack: copy things") : L("Paste stack · %d to paste", queued);
}

QString PasteStackHUD::subtitle() const
{
    return controller_.stack().isEmpty() ? L("then ⌘V pastes them one by one") : L("⌘V pastes the next");
}

void PasteStackHUD::refresh()
{
    title_->setText(title());
    subtitle_->setText(subtitle());
    // A small button: as wide as its title, not the style's standard width.
    stop_->setText(L("Stop"));
    stop_->setFixedSize(stop_->fontMetrics().horizontalAdvance(stop_->text()) + 2 * buttonPadding, buttonHeight);
    QWidget::update();
}

void PasteStackHUD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCapsule(painter, QRectF(rect()), palette(), QPen(QColor(255, 255, 255, 31), 1));
}

} // namespace quillmere
