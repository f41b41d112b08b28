#include "app/settings/SettingsBindings.h"

#include "app/settings/SettingsForm.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quillmere::SettingsBindings {

QWidget* labelledRow(QWidget* parent, const QString& title, std::initializer_list<QWidget*> controls, QLabel** titleLabel)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, row);
    // Long titles wrap rather than widen the form.
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    bool first = true;
    for (QWidget* control : controls) {
        control->setParent(row);
        if (first) {
            FormText::label(label, control);
            first = false;
        }
        layout->addWidget(control, 0, Qt::AlignVCenter);
    }
    if (titleLabel)
        *titleLabel = label;
    return row;
}

} // namespace quillmere::SettingsBindings
