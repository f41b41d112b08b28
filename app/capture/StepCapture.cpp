#include "app/capture/StepCapture.h"

#include "app/base/Alert.h"
#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/base/WindowPlacement.h"
#include "app/capture/Detached.h"
#include "app/capture/StepCaptionText.h"
#include "app/capture/StepExport.h"
#include "app/capture/StepReview.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Workspace.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QUrl>
#include <QVBoxLayout>

namespace quillmere {

namespace {

const QString stepSymbol = QStringLiteral("list.number");

// The review window asks its controller before it closes.
class ReviewWindow final : public QWidget {
public:
    explicit ReviewWindow(StepCapture& steps)
        : QWidget(nullptr, Qt::Window)
        , steps_(steps)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!steps_.windowShouldClose()) {
            event->ignore();
            return;
        }
        event->accept();
        steps_.windowWillClose();
    }

private:
    StepCapture& steps_;
};

} // namespace

StepCapture::StepCapture(Localization* localization, QObject* parent)
    : QObject(parent)
    , localization_(localization)
{
}

QString StepCapture::say(const char* key, std::initializer_list<LocalizedArgument> arguments) const
{
    return localization_ ? localizedString(*localization_, key, arguments) : localizedString(key, arguments);
}

StepCapture::~StepCapture()
{
    delete window_.data();
}

void StepCapture::changeDraft(const std::function<void(StepSequence&)>& change)
{
    change(draft_);
    emit draftChanged();
}

StepReview* StepCapture::review() const
{
    return window_ ? window_->findChild<StepReview*>() : nullptr;
}

QString StepCapture::menuTitle() const
{
    if (!active_)
        return say("Start Step Mode");
    if (draft_.collecting())
        return say("Finish Step Mode (%d)…", {int(draft_.steps().size())});
    return say("Review Steps…");
}

void StepCapture::toggle()
{
    if (!active_) {
        active_ = true;
        Toast::show(say("Step mode on. Take screenshots, then finish from the menu bar."), stepSymbol);
        return;
    }
    if (window_) {
        desktop::Workspace::shared().activateSelf();
        window_->raise();
        window_->activateWindow();
        return;
    }
    changeDraft([](StepSequence& draft) { draft.finish(); });
    if (draft_.steps().empty()) {
        active_ = false;
        resetDraft();
        Toast::show(say("No steps captured"), stepSymbol);
        return;
    }
    openWindow();
}

void StepCapture::openWindow()
{
    auto* window = new ReviewWindow(*this);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* review = new StepReview(*this, window);
    layout->addWidget(review);
    window->setMinimumSize(540, 300);
    window->resize(680, 480);
    const auto retitle = [this, window, review] {
        window->setWindowTitle(say("Review Steps"));
        review->retranslate();
    };
    QuillmereLocale::apply(window, retitle);
    retitle();
    centerOnPrimaryScreen(*window);
    window_ = window;
    desktop::Workspace::shared().activateSelf();
    window->show();
    window->raise();
    window->activateWindow();
}

std::optional<Uuid> StepCapture::reserve()
{
    if (!active_)
        return std::nullopt;
    std::optional<Uuid> id;
    changeDraft([&id](StepSequence& draft) { id = draft.reserve(); });
    return id;
}

void StepCapture::complete(const Uuid& id, std::optional<image::Bytes> png)
{
    const bool failed = !png;
    changeDraft([&](StepSequence& draft) { draft.complete(id, std::move(png)); });
    if (failed)
        Toast::show(say("Could not add screenshot to steps"), QStringLiteral("exclamationmark.triangle"));
}

CaptureDelivery::Steps StepCapture::deliverySteps()
{
    QPointer<StepCapture> self(this);
    return {[self]() -> std::optional<Uuid> { return self ? self->reserve() : std::nullopt; },
            [self](const Uuid& id, std::optional<image::Bytes> png) {
                if (self)
                    self->complete(id, std::move(png));
            }};
}

void StepCapture::exportSteps(bool markdown)
{
    if (!draft_.ready() || exporting_ || !window_)
        return;
    // Window-modal on the review window, like a sheet.
    auto* dialog = new QFileDialog(window_);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (markdown) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setWindowTitle(say("Choose where to create the Markdown folder."));
        dialog->setLabelText(QFileDialog::Accept, say("Choose"));
    } else {
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(say("PNG image (*.png)"));
        dialog->setDefaultSuffix(QStringLiteral("png"));
        dialog->selectFile(QStringLiteral("Quillmere Steps.png"));
    }
    QPointer<StepCapture> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self, markdown](const QString& chosen) {
        if (self && !chosen.isEmpty())
            self->write(std::filesystem::path(chosen.toStdString()), markdown);
    });
    dialog->open();
}

void StepCapture::write(const std::filesystem::path& location, bool markdown)
{
    setExporting(true);
    const bool chinese = StepCaptionText::interfaceIsSimplifiedChinese();
    runDetached(
        this, [draft = draft_, location, markdown, chinese] { return StepExport::write(draft, markdown, location, chinese); },
        [this](StepExport::Outcome outcome) {
            if (outcome.written) {
                desktop::Workspace::shared().reveal({QUrl::fromLocalFile(QString::fromStdString(outcome.written->string()))});
                setExporting(false);
                return;
            }
            Alert alert;
            alert.messageText = say("Could not export steps");
            alert.informativeText = StepExport::reason(outcome);
            alert.runModal();
            setExporting(false);
        });
}

bool StepCapture::windowShouldClose()
{
    if (exporting_)
        return false;
    if (draft_.steps().empty())
        return true;
    Alert alert;
    alert.messageText = say("Discard this step draft?");
    alert.informativeText = say("Exported files and screenshot history will stay.");
    alert.addButton(say("Cancel"));
    alert.addButton(say("Discard Draft"));
    return alert.runModal() == Alert::secondButtonReturn;
}

void StepCapture::windowWillClose()
{
    if (QWidget* window = window_.data()) {
        window_ = nullptr;
        window->deleteLater();
    }
    active_ = false;
    resetDraft();
}

void StepCapture::setExporting(bool exporting)
{
    exporting_ = exporting;
    emit exportingChanged();
}

void StepCapture::resetDraft()
{
    changeDraft([](StepSequence& draft) { draft = StepSequence(); });
}

} // namespace quillmere
