#include "app/welcome/TileHeading.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace quillmere {

TileHeading::TileHeading(QLabel* title, QLabel* chord, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , chord_(chord)
    , grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(kGap);
    grid_->setVerticalSpacing(2);
    grid_->setColumnStretch(0, 1);
    title_->setWordWrap(true);
    arrange();
}

bool TileHeading::fitsOnOneLine(int width) const
{
    if (chord_->text().isEmpty())
        return true;
    const int titleWidth = title_->fontMetrics().horizontalAdvance(title_->text());
    return titleWidth + kGap + chord_->sizeHint().width() <= width;
}

void TileHeading::arrange()
{
    grid_->removeWidget(title_);
    grid_->removeWidget(chord_);
    grid_->addWidget(title_, 0, 0, Qt::AlignTop);
    if (stacked_)
        grid_->addWidget(chord_, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    else
        grid_->addWidget(chord_, 0, 1, Qt::AlignRight | Qt::AlignTop);
}

void TileHeading::fitWidth()
{
    if (const bool stacked = !fitsOnOneLine(width()); stacked != stacked_) {
        stacked_ = stacked;
        arrange();
    }
}

bool TileHeading::event(QEvent* event)
{
    // Another language or a changed hot key: the lines may need rearranging.
    if (event->type() == QEvent::LayoutRequest && width() > 0)
        fitWidth();
    return QWidget::event(event);
}

void TileHeading::resizeEvent(QResizeEvent* event)
{
    fitWidth();
    QWidget::resizeEvent(event);
}

} // namespace quillmere
