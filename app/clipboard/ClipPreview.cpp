#include "app/clipboard/ClipPreview.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/QuillmereLocale.h"
#include "app/clipboard/AppIcons.h"
#include "app/clipboard/ClipTitle.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/PlainTextPreview.h"
#include "app/clipboard/RichPreview.h"
#include "app/clipboard/RichText.h"
#include "core/history/ClipStore.h"
#include "core/support/Dates.h"
#include "core/support/Graphemes.h"
#include "core/support/RelativeDate.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include <array>

namespace quillmere {

namespace {

constexpr std::array<std::string_view, 9> codeMarkers = {"{", "}", ";", "=>", "func ", "def ", "const ", "import ", "</"};

QImage decodePicture(const QString& path, int maxPixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    if (size.width() > maxPixels || size.height() > maxPixels)
        reader.setScaledSize(size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

QLabel* smallLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

FittedPicture::FittedPicture(QImage picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FittedPicture::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, picture_);
}

ClipPreview::ClipPreview(ClipboardViewModel& model, AppIcons& icons, desktop::Workspace& workspace,
                         Localization& localization, QWidget* parent)
    : QWidget(parent), now([] { return dates::now(); }), model_(model), icons_(icons), workspace_(workspace),
      localization_(localization)
{
    readers_.setMaxThreadCount(1);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    contentArea_ = new QWidget;
    contentLayout_ = new QVBoxLayout(contentArea_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(contentArea_, 1);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    layout_->addWidget(divider);
    detailsBar_ = new QWidget;
    detailsLayout_ = new QHBoxLayout(detailsBar_);
    detailsLayout_->setContentsMargins(14, 8, 14, 8);
    detailsLayout_->setSpacing(12);
    layout_->addWidget(detailsBar_);
    QuillmereLocale::apply(this, localization_, [this] { retitle(); });
}

ClipPreview::~ClipPreview()
{
    ++ticket_;
    readers_.clear();
    readers_.waitForDone();
}

bool ClipPreview::looksLikeCode(std::string_view text)
{
    if (text.find('\n') == std::string_view::npos)
        return false;
    int found = 0;
    for (std::string_view marker : codeMarkers)
        if (text.find(marker) != std::string_view::npos && ++found >= 2)
            return true;
    return false;
}

void ClipPreview::setItem(const ClipItem& item)
{
    if (item_ == item)
        return;
    item_ = item;
    rebuild();
}

void ClipPreview::retitle()
{
    if (item_)
        rebuild();
}

void ClipPreview::waitForLoads()
{
    readers_.waitForDone();
    QCoreApplication::sendPostedEvents();
}

void ClipPreview::replaceContent(QWidget* widget, Shown shown)
{
    if (content_) {
        contentLayout_->removeWidget(content_);
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    recognized_ = nullptr;
    copyText_ = nullptr;
    content_ = widget;
    shown_ = shown;
    if (content_)
        contentLayout_->addWidget(content_);
}

void ClipPreview::rebuild()
{
    const int ticket = ++ticket_;
    readers_.clear();
    fillDetails();
    const ClipItem& item = *item_;
    const std::filesystem::path folder = model_.service().store().payloadFolder();
    QPointer<ClipPreview> self(this);

    // Reads in the background; only the newest selection's result is shown.
    const auto readLater = [&](auto read, auto show) {
        readers_.start([self, ticket, read, show, thread = thread()]() mutable {
            auto result = read();
            if constexpr (std::is_same_v<decltype(result), std::unique_ptr<QTextDocument>>) {
                if (result)
                    result->moveToThread(thread);
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, ticket, show, result = std::make_shared<decltype(result)>(std::move(result))]() mutable {
                    if (self && self->ticket_ == ticket)
                        show(*self, std::move(*result));
                },
                Qt::QueuedConnection);
        });
    };

    switch (item.kind) {
    case ClipKind::text:
        // The plain text shows at once; styled text replaces it once read.
        showPlain();
        if (item.richPath) {
            readLater([path = folder / *item.richPath] { return readRichPayload(path); },
                      [](ClipPreview& preview, std::unique_ptr<QTextDocument> text) {
                          if (text)
                              preview.showRich(std::move(text));
                      });
        }
        break;
    case ClipKind::link: showPlain(); break;
    case ClipKind::image:
        showPicture({});
        if (item.imagePath) {
            readLater([path = QString::fromStdString((folder / *item.imagePath).string())] {
                          return decodePicture(path, maxPicturePixels);
                      },
                      [](ClipPreview& preview, QImage picture) {
                          if (!picture.isNull())
                              preview.showPicture(std::move(picture));
                      });
        }
        break;
    case ClipKind::files: showFiles(); break;
    }
}

void ClipPreview::showPlain()
{
    auto* view = new PlainTextPreview;
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = view->font();
    if (looksLikeCode(item_->text))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    view->setFont(font);
    // The margin first: set after the text, it lays the text out again.
    view->document()->setDocumentMargin(14);
    view->setText(QString::fromStdString(item_->text));
    replaceContent(view, Shown::plain);
}

void ClipPreview::showRich(std::unique_ptr<QTextDocument> text)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(14, 14, 14, 14);
    auto* rich = new RichPreview(localization_, 1.0);
    rich->setText(std::move(text));
    layout->addWidget(rich);
    replaceContent(holder, Shown::rich);
}

void ClipPreview::showPicture(QImage picture)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    const bool hasPicture = !picture.isNull();
    if (hasPicture)
        layout->addWidget(new FittedPicture(std::move(picture)), 1);
    else
        layout->addStretch(1);
    QLabel* recognized = nullptr;
    QPushButton* copy = nullptr;
    if (item_->ocrText && !item_->ocrText->empty()) {
        auto* row = new QHBoxLayout;
        recognized = smallLabel({});
        recognized->setTextInteractionFlags(Qt::TextSelectableByMouse);
        recognized->setWordWrap(true);
        recognized->setAlignment(Qt::AlignTop | Qt::AlignLeading);
        // At most three lines show.
        const QString text = QString::fromStdString(*item_->ocrText);
        recognized->setText(text.section(QLatin1Char('\n'), 0, 2));
        recognized->setMaximumHeight(recognized->fontMetrics().lineSpacing() * 3 + 2);
        row->addWidget(recognized, 1, Qt::AlignTop);
        copy = new QPushButton(localizedString(localization_, "Copy Text", {}));
        QFont small = copy->font();
        small.setPixelSize(11);
        copy->setFont(small);
        connect(copy, &QPushButton::clicked, this, [this] {
            // Without the self-copy marker: the history records it like any copy.
            if (item_ && item_->ocrText && !item_->ocrText->empty())
                desktop::Pasteboard::general().setString(*item_->ocrText);
        });
        row->addWidget(copy, 0, Qt::AlignTop);
        layout->addLayout(row);
    }
    replaceContent(holder, hasPicture ? Shown::picture : Shown::nothing);
    recognized_ = recognized;
    copyText_ = copy;
}

void ClipPreview::showFiles()
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(6);
    for (const auto& path : item_->fileURLs()) {
        const QString file = QString::fromStdString(path.string());
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel;
        icon->setPixmap(workspace_.iconForFile(file).pixmap(20, 20));
        icon->setFixedSize(20, 20);
        line->addWidget(icon);
        line->addWidget(new QLabel(QString::fromStdString(path.filename().string())));
        line->addStretch(1);
        // A file that is gone is drawn faint.
        if (!QFileInfo::exists(file)) {
            auto* faint = new QGraphicsOpacityEffect(row);
            faint->setOpacity(0.4);
            row->setGraphicsEffect(faint);
        }
        layout->addWidget(row);
    }
    layout->addStretch(1);
    scroll->setWidget(list);
    replaceContent(scroll, Shown::files);
}

void ClipPreview::fillDetails()
{
    while (QLayoutItem* child = detailsLayout_->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    annotate_ = nullptr;
    const ClipItem& item = *item_;
    if (const auto name = icons_.name(item.app))
        detailsLayout_->addWidget(smallLabel(*name));
    detailsLayout_->addWidget(smallLabel(QString::fromStdString(dates::dateAndTime(item.used, localization_.currentLanguage()))));
    if (item.kind == ClipKind::text || item.kind == ClipKind::link) {
        const auto characters = static_cast<long long>(utf8::countGraphemes(item.text));
        detailsLayout_->addWidget(smallLabel(localizedString(localization_, "%lld characters", {LocalizedArgument(characters)})));
    }
    if (const auto expiry = item.expiry()) {
        auto* timer = new QWidget;
        auto* line = new QHBoxLayout(timer);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        auto* symbol = new QLabel;
        symbol->setPixmap(desktop::symbolPixmap("timer", 11, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
        line->addWidget(symbol);
        QLabel* text = smallLabel(localizedString(localization_, "Clears %@", {relativeTime(*expiry, now(), localization_)}));
        text->setObjectName(QStringLiteral("clears"));
        line->addWidget(text);
        detailsLayout_->addWidget(timer);
    }
    detailsLayout_->addStretch(1);
    if (item.kind == ClipKind::image) {
        annotate_ = new QPushButton(desktop::systemSymbol("pencil.tip.crop.circle"), localizedString(localization_, "Annotate", {}));
        QFont small = annotate_->font();
        small.setPixelSize(11);
        annotate_->setFont(small);
        connect(annotate_, &QPushButton::clicked, this, [this] {
            if (item_)
                model_.editImage(*item_);
        });
        detailsLayout_->addWidget(annotate_);
    }
}

QStringList ClipPreview::details() const
{
    QStringList texts;
    for (QLabel* label : detailsBar_->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    for (QPushButton* button : detailsBar_->findChildren<QPushButton*>())
        texts.append(button->text());
    return texts;
}

} // namespace quillmere
