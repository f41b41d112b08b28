#include "app/capture/TextTools.h"

#include "app/base/L.h"
#include "app/capture/Detached.h"
#include "app/capture/TranslationControls.h"
#include "app/clipboard/ClipboardService.h"
#include "app/imaging/TextLines.h"
#include "app/kit/BitmapImage.h"
#include "app/kit/Spinner.h"
#include "app/kit/Toast.h"
#include "core/capture/ScreenshotTable.h"
#include "core/support/ImageCodec.h"
#include "platform/media/Translation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmere {

namespace {

const QString copiedSymbol = QStringLiteral("checkmark.circle.fill");

QLabel* secondaryLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    TranslationControls::makeSecondary(*label);
    return label;
}

} // namespace

TextTools::TextTools(QImage image, double scale, ClipboardService* clipboard, QWidget* parent)
    : QWidget(parent)
    , image_(std::move(image))
    , scale_(scale > 0 ? scale : 1)
    , clipboard_(clipboard)
    , spinner_(new Spinner(this))
    , noText_(new QLabel(this))
    , actions_(new QWidget(this))
    , table_(new QPushButton(actions_))
    , chinese_(new QPushButton(actions_))
    , english_(new QPushButton(actions_))
    , unavailable_(secondaryLabel(actions_))
    , translatedRow_(new QWidget(actions_))
    , showOriginal_(new QCheckBox(translatedRow_))
    , copyTranslated_(new QPushButton(translatedRow_))
    , scroll_(new QScrollArea(this))
    , picture_(new QLabel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(table_);
    buttons->addWidget(chinese_);
    buttons->addWidget(english_);
    buttons->addStretch();
    auto* translatedLayout = new QHBoxLayout(translatedRow_);
    translatedLayout->setContentsMargins(0, 0, 0, 0);
    translatedLayout->addStretch();
    translatedLayout->addWidget(showOriginal_);
    translatedLayout->addWidget(copyTranslated_);
    translatedLayout->addStretch();
    auto* actionsLayout = new QVBoxLayout(actions_);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(12);
    actionsLayout->addLayout(buttons);
    actionsLayout->addWidget(unavailable_);
    actionsLayout->addWidget(translatedRow_);

    picture_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(picture_);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setFrameShape(QFrame::NoFrame);
    // A faint backdrop, so the picture's own edges show.
    scroll_->viewport()->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 15);"));
    picture_->setStyleSheet(QStringLiteral("background: transparent;"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(spinner_, 0, Qt::AlignHCenter);
    layout->addWidget(noText_, 0, Qt::AlignHCenter);
    layout->addWidget(actions_);
    layout->addWidget(scroll_, 1);

    connect(table_, &QPushButton::clicked, this, [this] { copyAsTable(); });
    connect(chinese_, &QPushButton::clicked, this, [this] { copy(ScreenshotPunctuation::chinese); });
    connect(english_, &QPushButton::clicked, this, [this] { copy(ScreenshotPunctuation::english); });
    connect(showOriginal_, &QCheckBox::toggled, this, [this](bool on) {
        original_ = on;
        refresh();
    });
    connect(copyTranslated_, &QPushButton::clicked, this, [this] { copyTranslatedImage(); });

    retranslate();
    refresh();
    // Recognition runs once per window, off the main thread.
    runDetached(this, [image = image_] { return TextLines::find(image); },
                [this](std::vector<ScreenshotLine> lines) { found(std::move(lines)); });
}

void TextTools::retranslate()
{
    noText_->setText(L("No text found"));
    table_->setText(L("Copy as Table"));
    chinese_->setText(L("Copy with Chinese Punctuation"));
    english_->setText(L("Copy with English Punctuation"));
    unavailable_->setText(L("Translation is not available on this system"));
    showOriginal_->setText(L("Show Original"));
    copyTranslated_->setText(L("Copy Translated Image"));
    if (translation_)
        translation_->retranslate();
}

const QImage& TextTools::shown() const
{
    if (!original_ && translated_)
        return *translated_;
    return image_;
}

void TextTools::found(std::vector<ScreenshotLine> lines)
{
    lines_ = std::move(lines);
    if (!lines_->empty() && Translation::shared().offered()) {
        translation_ = new TranslationControls(image_, *lines_, [this](const QImage& picture) { display(picture); },
                                               Translation::shared(), actions_);
        static_cast<QVBoxLayout*>(actions_->layout())->insertWidget(1, translation_);
    }
    refresh();
    emit recognized();
}

void TextTools::display(const QImage& translated)
{
    translated_ = translated;
    original_ = false;
    const QSignalBlocker quiet(showOriginal_);
    showOriginal_->setChecked(false);
    refresh();
}

void TextTools::refresh()
{
    const bool reading = !lines_;
    const bool empty = lines_ && lines_->empty();
    spinner_->setVisible(reading);
    noText_->setVisible(empty);
    actions_->setVisible(lines_ && !empty);
    unavailable_->setVisible(!translation_);
    translatedRow_->setVisible(translated_.has_value());

    QPixmap pixmap = QPixmap::fromImage(shown());
    pixmap.setDevicePixelRatio(scale_);
    picture_->setPixmap(pixmap);
}

void TextTools::copy(const std::string& text)
{
    if (clipboard_) {
        clipboard_->copyText(text);
        // The copy carries the app's marker, so the watcher skips it: it is
        // recorded here, as a copy from the app itself.
        clipboard_->recordCapturedText(text);
    }
    Toast::show(L("Copied"), copiedSymbol);
}

void TextTools::copy(ScreenshotPunctuation style)
{
    if (!lines_)
        return;
    std::string joined;
    for (std::size_t index = 0; index < lines_->size(); ++index) {
        if (index > 0)
            joined += '\n';
        joined += (*lines_)[index].text;
    }
    copy(convert(style, joined));
}

void TextTools::copyAsTable()
{
    if (!lines_)
        return;
    const auto tsv = ScreenshotTable::tsv(*lines_);
    if (!tsv) {
        Toast::show(L("No separate columns found"), QStringLiteral("tablecells"));
        return;
    }
    copy(*tsv);
}

void TextTools::copyTranslatedImage()
{
    if (!translated_)
        return;
    const Bitmap pixels = toBitmap(*translated_);
    const image::Bytes png = pixels.empty() ? image::Bytes{} : image::encodePng(pixels);
    if (png.empty())
        return;
    if (clipboard_) {
        clipboard_->copyImage(png);
        clipboard_->recordCapture(png);
    }
    Toast::show(L("Copied"), copiedSymbol);
}

} // namespace quillmere
