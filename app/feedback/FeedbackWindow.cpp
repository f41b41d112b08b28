#include "app/feedback/FeedbackWindow.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/base/WindowPlacement.h"
#include "app/feedback/FeedbackView.h"
#include "platform/desktop/Workspace.h"

#include <QCloseEvent>
#include <QDialog>
#include <QVBoxLayout>

namespace quillmere {

namespace {

// A dialog for its default button on Return, closed only through close()
// so the owner can refuse.
class FeedbackDialog final : public QDialog {
public:
    explicit FeedbackDialog(FeedbackWindow& owner)
        : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               | Qt::WindowMinimizeButtonHint)
        , owner_(owner)
    {
    }

    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!owner_.windowShouldClose()) {
            event->ignore();
            return;
        }
        owner_.windowWillClose();
        event->accept();
    }

private:
    FeedbackWindow& owner_;
};

} // namespace

FeedbackWindow::FeedbackWindow(QObject* parent)
    : FeedbackWindow(FeedbackForm::Services::standard(), parent)
{
}

FeedbackWindow::FeedbackWindow(FeedbackForm::Services services, QObject* parent)
    : QObject(parent)
    , model_(std::make_unique<FeedbackForm>(std::move(services)))
{
}

FeedbackWindow::~FeedbackWindow()
{
    delete window_.data();
}

QWidget* FeedbackWindow::makeWindow()
{
    auto* dialog = new FeedbackDialog(*this);
    QPointer<FeedbackWindow> self(this);
    view_ = new FeedbackView(*model_, [self] {
        if (self && self->window_)
            self->window_->close();
    }, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QuillmereLocale::apply(dialog, model_->localization(), [self] {
        if (self && self->view_)
            self->view_->retranslate();
    });
    dialog->adjustSize();
    centerOnPrimaryScreen(*dialog);
    return dialog;
}

void FeedbackWindow::show()
{
    if (!window_)
        window_ = makeWindow();
    if (!window_->isVisible())
        model_->setDetails(model_->currentDiagnostics());
    window_->setWindowTitle(localizedString(model_->localization(), "Send Feedback\u2026", {}));
    model_->workspace().activateSelf();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool FeedbackWindow::windowShouldClose() const
{
    return model_->state() != FeedbackForm::State::sending;
}

void FeedbackWindow::windowWillClose()
{
    model_->windowClosed();
}

} // namespace quillmere
