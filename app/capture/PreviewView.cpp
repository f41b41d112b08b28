#include "app/capture/PreviewView.h"

#include "app/base/L.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/SystemFont.h"

#include <QApplication>
#include <QDrag>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr double cornerRadius = 10;
constexpr double semibold = 0.3;

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QSize sizeOf(PreviewButtonView::Kind kind)
{
    switch (kind) {
    case PreviewButtonView::Kind::quick:
        return {24, 24};
    case PreviewButtonView::Kind::close:
        return {24, 24};
    case PreviewButtonView::Kind::row:
        return {92, 26};
    }
    return {};
}

// The picture fitted into the box, ratio kept, centred.
QRectF fitted(QSizeF picture, const QRectF& box)
{
    if (picture.isEmpty())
        return box;
    const QSizeF size = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height()};
}

} // namespace

PreviewButtonView::PreviewButtonView(Kind kind, PreviewButton button, QWidget* parent)
    : QAbstractButton(parent)
    , kind_(kind)
    , button_(std::move(button))
{
    setObjectName(button_.title);
    setFixedSize(sizeOf(kind));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (button_.action)
            button_.action();
    });
}

QString PreviewButtonView::tip() const
{
    switch (kind_) {
    case Kind::quick:
        return lookedUp(button_.title);
    case Kind::close:
        return L("Close");
    case Kind::row:
        break;
    }
    return {};
}

bool PreviewButtonView::event(QEvent* event)
{
    // Looked up when asked, so a language change shows at once.
    if (event->type() == QEvent::ToolTip) {
        const QString text = tip();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
        return true;
    }
    return QAbstractButton::event(event);
}

void PreviewButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = QRectF(rect());
    const double ratio = devicePixelRatioF();
    const double dim = isDown() ? 0.75 : 1.0;
    switch (kind_) {
    case Kind::quick: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.92 * dim));
        painter.drawEllipse(bounds);
        const QPixmap symbol = desktop::symbolPixmap(button_.symbol.toStdString(), 13, Qt::black, ratio);
        painter.drawPixmap(QPointF(bounds.center().x() - 6.5, bounds.center().y() - 6.5), symbol);
        break;
    }
    case Kind::close: {
        const QPixmap symbol = desktop::symbolPixmap(button_.symbol.toStdString(), 18, white(0.9 * dim), ratio);
        painter.drawPixmap(QPointF(bounds.center().x() - 9, bounds.center().y() - 9), symbol);
        break;
    }
    case Kind::row: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.92 * dim));
        painter.drawRoundedRect(bounds, 6, 6);
        const QFont font = desktop::SystemFont::font(11, semibold, this);
        painter.setFont(font);
        const QString title = lookedUp(button_.title);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(title);
        const double symbolSide = 12;
        const double gap = 4;
        const double total = std::min(symbolSide + gap + textWidth, bounds.width() - 8);
        const double left = bounds.center().x() - total / 2;
        const QPixmap symbol = desktop::symbolPixmap(button_.symbol.toStdString(), symbolSide, Qt::black, ratio);
        painter.drawPixmap(QPointF(left, bounds.center().y() - symbolSide / 2), symbol);
        painter.setPen(Qt::black);
        const QRectF textBox(left + symbolSide + gap, bounds.top(), total - symbolSide - gap, bounds.height());
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(font).elidedText(title, Qt::ElideRight, textBox.width()));
        break;
    }
    }
}

PreviewView::PreviewView(Content content, PreviewExtras& extras, QWidget* parent)
    : QWidget(parent)
    , content_(std::move(content))
    , extras_(extras)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);

    controls_ = new QWidget(this);
    controls_->setObjectName("controls");
    auto* stack = new QVBoxLayout(controls_);
    stack->setContentsMargins(6, 6, 6, 6);
    stack->setSpacing(8);
    auto* top = new QWidget(controls_);
    top->setFixedHeight(24);
    quickBar_ = new QHBoxLayout(top);
    quickBar_->setContentsMargins(0, 0, 0, 0);
    quickBar_->setSpacing(6);
    stack->addWidget(top);
    stack->addStretch(1);
    for (const auto& row : content_.rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addStretch(1);
        for (const PreviewButton& button : row)
            line->addWidget(new PreviewButtonView(PreviewButtonView::Kind::row, button, controls_));
        line->addStretch(1);
        stack->addLayout(line);
    }
    stack->addStretch(1);
    closeButton_ = new PreviewButtonView(PreviewButtonView::Kind::close,
                                         {QStringLiteral("Close"), QStringLiteral("xmark.circle.fill"), content_.close},
                                         top);
    rebuildQuick();
    controls_->hide();
    connect(&extras_, &PreviewExtras::quickChanged, this, [this] {
        rebuildQuick();
        update();
    });
}

void PreviewView::rebuildQuick()
{
    for (PreviewButtonView* button : quick_)
        button->deleteLater();
    quick_.clear();
    while (QLayoutItem* item = quickBar_->takeAt(0))
        delete item;
    for (const PreviewButton& button : extras_.quick()) {
        auto* view = new PreviewButtonView(PreviewButtonView::Kind::quick, button, quickBar_->parentWidget());
        quick_.push_back(view);
        quickBar_->addWidget(view);
        view->show(); // at once, also when added while the controls show
    }
    quickBar_->addStretch(1);
    quickBar_->addWidget(closeButton_);
}

std::vector<PreviewButtonView*> PreviewView::quickButtons() const
{
    return quick_;
}

std::vector<PreviewButtonView*> PreviewView::rowButtons() const
{
    std::vector<PreviewButtonView*> rows;
    for (PreviewButtonView* button : controls_->findChildren<PreviewButtonView*>())
        if (button->kind() == PreviewButtonView::Kind::row)
            rows.push_back(button);
    return rows;
}

void PreviewView::setHover(bool hover)
{
    if (hover == hover_)
        return;
    hover_ = hover;
    controls_->setGeometry(rect());
    controls_->setVisible(hover);
    update();
    if (content_.hovering)
        content_.hovering(hover);
}

void PreviewView::enterEvent(QEnterEvent* event)
{
    setHover(true);
    QWidget::enterEvent(event);
}

void PreviewView::leaveEvent(QEvent* event)
{
    setHover(false);
    QWidget::leaveEvent(event);
}

void PreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(bounds, black(0.25));
    const QSizeF points = content_.image.deviceIndependentSize();
    painter.drawImage(fitted(points, bounds), content_.image);
    if (content_.badge && !hover_) {
        const QFont font = desktop::SystemFont::font(10.5, semibold, this);
        const QFontMetricsF metrics(font);
        const QSizeF pill(metrics.horizontalAdvance(*content_.badge) + 12, metrics.height() + 4);
        const QRectF badge(bounds.right() - 6 - pill.width(), bounds.bottom() - 6 - pill.height(), pill.width(),
                           pill.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(black(0.6));
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, *content_.badge);
    }
    if (hover_)
        painter.fillRect(bounds, black(0.45));
    painter.restore();
    painter.setPen(QPen(white(0.35), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

QMimeData* PreviewView::dragData() const
{
    auto* data = new QMimeData;
    if (content_.fileURL)
        data->setUrls({QUrl::fromLocalFile(QString::fromStdString(content_.fileURL->string()))});
    else
        data->setImageData(content_.image);
    return data;
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void PreviewView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) {
        pressedAt_.reset();
        return;
    }
    if ((event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    pressedAt_.reset();
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    const QPixmap face = grab();
    drag->setPixmap(face.scaled(face.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    drag->exec(Qt::CopyAction);
}

void PreviewView::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressedAt_.reset();
    if (event->button() == Qt::LeftButton && content_.doubleClick)
        content_.doubleClick();
}

} // namespace quillmere
