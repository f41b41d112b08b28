#include "app/kit/FormStyle.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace quillmere::FormStyle {

namespace {

QLabel* quietLabel(QWidget* parent, double points)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    // A role, not a colour: it follows the appearance when that changes.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

QColor secondary(const QPalette& palette)
{
    return palette.color(QPalette::PlaceholderText);
}

QLabel* rowLabel(QWidget* parent)
{
    QLabel* label = quietLabel(parent, 11);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void alignRowLabels(std::initializer_list<QLabel*> labels, int least)
{
    int width = least;
    for (const QLabel* label : labels)
        width = std::max(width, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setFixedWidth(width);
}

QLabel* note(QWidget* parent)
{
    QLabel* label = quietLabel(parent, 10);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

QLabel* caption(QWidget* parent)
{
    return quietLabel(parent, 10);
}

void useSmallControls(QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSizeF(11);
    widget->setFont(font);
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace quillmere::FormStyle
