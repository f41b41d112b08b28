#include "app/clipboard/HistoryViews.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "platform/desktop/SymbolImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr int chipSymbolGap = 4;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

FilterChip::FilterChip(const QString& title, std::string systemImage, bool selected, QWidget* parent)
    : QAbstractButton(parent), systemImage_(std::move(systemImage)), selected_(selected)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void FilterChip::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    updateGeometry();
    update();
}

QFont FilterChip::chipFont() const
{
    QFont chip = font();
    chip.setPixelSize(12);
    chip.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
    return chip;
}

QSize FilterChip::sizeHint() const
{
    const QFontMetrics metrics(chipFont());
    const int symbol = metrics.height();
    return {9 + symbol + chipSymbolGap + metrics.horizontalAdvance(text()) + 9, 4 + metrics.height() + 4};
}

void FilterChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected_) {
        QPainterPath path;
        path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.fillPath(path, withAlpha(accent, 0.18));
    }
    const QColor foreground = selected_ ? accent : withAlpha(palette().color(QPalette::WindowText), 0.55);
    const QFont font = chipFont();
    const QFontMetrics metrics(font);
    const int side = metrics.height();
    const QPixmap symbol = desktop::symbolPixmap(systemImage_, side * 0.8, foreground, devicePixelRatioF());
    const QSizeF symbolSize = QSizeF(symbol.size()) / devicePixelRatioF();
    const double left = 9;
    painter.drawPixmap(QRectF(QPointF(left + (side - symbolSize.width()) / 2, (height() - symbolSize.height()) / 2),
                              symbolSize),
                       symbol, QRectF(symbol.rect()));
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(QRectF(left + side + chipSymbolGap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

KeyHint::KeyHint(const QString& keys, std::string label, Localization& localization, QWidget* parent)
    : QWidget(parent), keys_(new QLabel(keys)), label_(new QLabel)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QFont bold = keys_->font();
    bold.setWeight(QFont::DemiBold);
    keys_->setFont(bold);
    layout->addWidget(keys_, 0, Qt::AlignVCenter);
    layout->addWidget(label_, 0, Qt::AlignVCenter);
    auto retitle = [this, label = std::move(label), &localization] {
        label_->setText(localizedString(localization, label, {}));
    };
    retitle();
    QuillmereLocale::apply(this, localization, std::move(retitle));
}

EmptyHistory::EmptyHistory(bool searching, Localization& localization, QWidget* parent)
    : QWidget(parent), localization_(localization), searching_(searching), symbol_(new QLabel), headline_(new QLabel),
      explanation_(new QLabel)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addStretch(1);
    symbol_->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol_);
    QFont headline = headline_->font();
    headline.setWeight(QFont::DemiBold);
    headline_->setFont(headline);
    headline_->setAlignment(Qt::AlignCenter);
    layout->addWidget(headline_);
    QFont caption = explanation_->font();
    caption.setPixelSize(11);
    explanation_->setFont(caption);
    explanation_->setForegroundRole(QPalette::PlaceholderText);
    explanation_->setAlignment(Qt::AlignCenter);
    explanation_->setWordWrap(true);
    layout->addWidget(explanation_);
    layout->addStretch(1);
    retitle();
    QuillmereLocale::apply(this, localization_, [this] { retitle(); });
}

void EmptyHistory::setSearching(bool searching)
{
    if (searching == searching_)
        return;
    searching_ = searching;
    retitle();
}

void EmptyHistory::retitle()
{
    const QColor tertiary = withAlpha(palette().color(QPalette::WindowText), 0.3);
    symbol_->setPixmap(
        desktop::symbolPixmap(searching_ ? "magnifyingglass" : "doc.on.clipboard", 28, tertiary, devicePixelRatioF()));
    symbol_->setProperty("symbolName", searching_ ? "magnifyingglass" : "doc.on.clipboard");
    headline_->setText(localizedString(localization_, searching_ ? "No match" : "Nothing copied yet", {}));
    explanation_->setText(localizedString(localization_,
                                          searching_ ? "Try other words or another filter."
                                                     : "Copy text, links, images or files and they show up here.",
                                          {}));
}

} // namespace quillmere
