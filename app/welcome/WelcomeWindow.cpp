#include "app/welcome/WelcomeWindow.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/base/WindowPlacement.h"
#include "app/welcome/WelcomeModel.h"
#include "platform/desktop/Workspace.h"

#include <QDialog>
#include <QIcon>
#include <QVBoxLayout>

namespace quillmere {

WelcomeWindow::WelcomeWindow(WelcomeModel& model, Preferences& preferences, Localization& localization,
                             UserDefaults& defaults, WelcomeView::Actions actions, QObject* parent)
    : QObject(parent)
    , model_(model)
    , preferences_(preferences)
    , localization_(localization)
    , defaults_(defaults)
    , actions_(std::move(actions))
{
}

WelcomeWindow::~WelcomeWindow()
{
    delete window_.data();
}

QWidget* WelcomeWindow::makeWindow()
{
    // A dialog, so Return presses the start button.
    auto* dialog = new QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowCloseButtonHint);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/app/AppIcon.svg")));
    view_ = new WelcomeView(model_, preferences_, localization_, defaults_, actions_, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QPointer<WelcomeWindow> self(this);
    QuillmereLocale::apply(dialog, localization_, [self] {
        if (self && self->view_) {
            self->view_->retranslate();
            self->retitle();
        }
    });
    dialog->adjustSize();
    centerOnPrimaryScreen(*dialog);
    return dialog;
}

void WelcomeWindow::show()
{
    if (!window_)
        window_ = makeWindow();
    model_.refresh();
    retitle();
    desktop::Workspace::shared().activateSelf();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WelcomeWindow::close()
{
    if (window_)
        window_->close();
}

void WelcomeWindow::retitle()
{
    if (window_)
        window_->setWindowTitle(localizedString(localization_, "Welcome to Quillmere", {}));
}

} // namespace quillmere
