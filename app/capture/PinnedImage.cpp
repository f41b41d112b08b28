#include "app/capture/PinnedImage.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/capture/Detached.h"
#include "app/capture/PinView.h"
#include "app/capture/PreviewButton.h"
#include "app/kit/BitmapImage.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/MenuAction.h"
#include "app/kit/Toast.h"
#include "core/capture/CaptureGeometry.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Workspace.h"
#include "platform/media/TextRecognizer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// The key in the interface language; the keys with placeholders are formatted first.
QString title(const QString& key)
{
    return lookedUp(key);
}

QString shortened(const std::string& text)
{
    const QString whole = QString::fromStdString(text);
    const QList<uint> points = whole.toUcs4();
    if (points.size() <= PinnedImage::codeTitleLength)
        return whole;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), PinnedImage::codeTitleLength)
           + QStringLiteral("…");
}

void putText(const std::string& text)
{
    desktop::Pasteboard::general().setString(text);
}

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

} // namespace

QSize PinnedImage::baseSizeFor(QSizeF pointSize, const std::optional<desktop::Screen>& screen)
{
    Size box{1000, 700};
    if (screen)
        box = {screen->visibleFrame.size.width * 0.7, screen->visibleFrame.size.height * 0.7};
    const Size fitted = CaptureGeometry::fit({pointSize.width(), pointSize.height()}, box);
    return {std::max(1, int(std::lround(fitted.width))), std::max(1, int(std::lround(fitted.height)))};
}

PinnedImage::PinnedImage(const QImage& image, double scale)
    : optionHeld([] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); })
    , image_(image)
    , scale_(scale > 0 ? scale : 1)
{
    std::optional<desktop::Screen> screen = desktop::screens::main();
    if (!screen) {
        const auto all = desktop::screens::all();
        if (!all.empty())
            screen = all.front();
    }
    QImage points = image_;
    points.setDevicePixelRatio(scale_);
    baseSize_ = baseSizeFor(points.deviceIndependentSize(), screen);
    panel_ = new FloatingPanel(baseSize_);
    panel_->setObjectName("pinnedImage");
    view_ = new PinView(points, *this);
    panel_->setContentView(view_);
    optionTimer_.setInterval(120);
    connect(&optionTimer_, &QTimer::timeout, this, [this] { applyMouse(optionHeld && optionHeld()); });
    startLiveText();
}

PinnedImage::~PinnedImage()
{
    delete panel_.data();
}

void PinnedImage::waitForTesting()
{
    backgroundPool().waitForDone();
}

void PinnedImage::startLiveText()
{
    if (!TextRecognizer::available())
        return;
    QPointer<PinnedImage> self(this);
    const QImage picture = image_;
    backgroundPool().start([self, picture] {
        const Bitmap bitmap = toBitmap(picture);
        std::vector<CodeReader::Code> codes = CodeReader::read(bitmap);
        if (codes.empty()) {
            QThread::msleep(300);
            codes = CodeReader::read(bitmap);
        }
        // The pin may go meanwhile: it is looked at on the main thread only.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, codes = std::move(codes)]() mutable {
            if (self)
                self->codes_ = std::move(codes);
        }, Qt::QueuedConnection);
    });
    // Read with the interface language's model, so its letters come out whole.
    const std::string languages = LiveText::languagesFor(Localization::shared().currentLanguage());
    backgroundPool().start([self, picture, languages] {
        std::optional<LiveText> text = LiveText::analyse(picture, languages);
        if (text)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, text = std::move(*text)]() mutable {
                if (!self)
                    return;
                self->analysis_ = std::move(text);
                self->view_->update();
            }, Qt::QueuedConnection);
    });
}

void PinnedImage::resize(double by)
{
    zoom_ = std::clamp(zoom_ * (1 + by), minZoom, maxZoom);
    const desktop::Rect frame = panel_->frame();
    const desktop::Size size{baseSize_.width() * zoom_, baseSize_.height() * zoom_};
    const desktop::Rect placed{{frame.midX() - size.width / 2, frame.midY() - size.height / 2}, size};
    panel_->setGeometry(desktop::screens::toQt(placed));
    view_->update();
}

void PinnedImage::applyMouse(bool grabbable)
{
    const bool ignore = clickThrough_ && !grabbable;
    if (panel_->ignoresMouseEvents() != ignore)
        panel_->setIgnoresMouseEvents(ignore);
    view_->highlight(clickThrough_ && grabbable);
}

void PinnedImage::watchOption(bool on)
{
    optionTimer_.stop();
    if (on)
        optionTimer_.start();
}

void PinnedImage::setClickThrough(bool on)
{
    const bool was = clickThrough_;
    clickThrough_ = on;
    if (on && !was) {
        if (panel_->windowOpacity() > 0.95)
            panel_->setWindowOpacity(0.6);
        applyMouse(false);
        watchOption(true);
    } else if (!on && was) {
        applyMouse(false);
        watchOption(false);
    }
}

void PinnedImage::close()
{
    watchOption(false);
    panel_->orderOut();
    if (auto closed = std::move(onClose)) {
        onClose = nullptr;
        closed();
    }
}

std::unique_ptr<QMenu> PinnedImage::menu()
{
    auto menu = std::make_unique<QMenu>();
    QPointer<PinnedImage> self(this);
    const auto run = [self](auto action) {
        return [self, action] {
            if (self)
                action(*self);
        };
    };
    MenuAction::addItem(*menu, title("Copy"), run([](PinnedImage& pin) { pin.copy(pin.image_); }));
    MenuAction::addItem(*menu, title("Save…"), run([](PinnedImage& pin) { pin.save(pin.image_); }));
    MenuAction::addItem(*menu, title("Annotate"), run([](PinnedImage& pin) {
        pin.annotate(pin.image_);
        pin.close();
    }));
    if (codes_) {
        const std::size_t listed = std::min<std::size_t>(codes_->size(), listedCodes);
        for (std::size_t i = 0; i < listed; ++i) {
            const CodeReader::Code& code = (*codes_)[i];
            menu->addSeparator();
            if (const auto url = code.url()) {
                const QUrl link(QString::fromStdString(*url));
                MenuAction::addItem(*menu, title(L("Open %@", link.host())),
                                    [link] { desktop::Workspace::shared().open(link); });
            }
            MenuAction::addItem(*menu, title(L("Copy “%@”", shortened(code.text))), [text = code.text] {
                putText(text);
                Toast::show(title(QStringLiteral("Copied")), QStringLiteral("qrcode"));
            });
        }
    }
    if (analysis_ && !trimmed(analysis_->transcript()).empty()) {
        menu->addSeparator();
        MenuAction::addItem(*menu, title("Copy All Text"), run([](PinnedImage& pin) {
            putText(trimmed(pin.analysis_->transcript()));
            Toast::show(title(QStringLiteral("Copied text")), QStringLiteral("text.viewfinder"));
        }));
        const bool shown = view_->showsTextHighlights();
        MenuAction::addItem(*menu, title(shown ? "Hide Text Highlights" : "Highlight Text"),
                            run([shown](PinnedImage& pin) { pin.view_->setTextHighlights(!shown); }));
    }
    menu->addSeparator();
    if (clickThrough_)
        MenuAction::addItem(*menu, title("Stop Clicking Through"),
                            run([](PinnedImage& pin) { pin.setClickThrough(false); }));
    else
        MenuAction::addItem(*menu, title("Click Through (hold ⌥ to move it)"),
                            run([](PinnedImage& pin) { pin.setClickThrough(true); }));
    for (int percent : {100, 75, 50, 25})
        MenuAction::addItem(*menu, title(L("Opacity %d%%", percent)),
                            run([percent](PinnedImage& pin) { pin.panel_->setWindowOpacity(percent / 100.0); }));
    MenuAction::addItem(*menu, title("Actual Size"), run([](PinnedImage& pin) {
        pin.zoom_ = 1;
        pin.resize(0);
    }));
    menu->addSeparator();
    MenuAction::addItem(*menu, title("Close"), run([](PinnedImage& pin) { pin.close(); }));
    return menu;
}

} // namespace quillmere
