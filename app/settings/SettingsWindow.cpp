#include "app/settings/SettingsWindow.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/base/WindowPlacement.h"

#include <QVBoxLayout>

namespace quillmere {

SettingsWindow::SettingsWindow(const char* titleKey, QWidget* view)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    setFixedSize(view->size());
    setWindowTitle(L(titleKey));
    QuillmereLocale::apply(this, [this, titleKey] { setWindowTitle(L(titleKey)); });
    centerOnPrimaryScreen(*this);
}

void SettingsWindow::reject()
{
    if (onEscape) {
        const auto escape = onEscape;
        escape();
        return;
    }
    QDialog::reject();
}

} // namespace quillmere
