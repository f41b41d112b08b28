#include "app/capture/StepReview.h"

#include "app/base/L.h"
#include "app/capture/Detached.h"
#include "app/capture/StepCapture.h"
#include "app/kit/Spinner.h"
#include "platform/desktop/SymbolImages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace quillmere {

namespace {

constexpr int thumbnailWidth = 124;
constexpr int thumbnailHeight = 78;
// Twice the shown width, for sharp pictures on dense screens.
constexpr int thumbnailPixels = 2 * thumbnailWidth;

QImage decodeThumbnail(const image::Bytes& png)
{
    const auto bitmap = image::decodeThumbnail(png, thumbnailPixels, image::PixelBudget::picture());
    if (!bitmap || bitmap->empty())
        return {};
    return QImage(bitmap->pixels.data(), bitmap->width, bitmap->height, qsizetype(bitmap->rowBytes()),
                  QImage::Format_RGBA8888)
        .copy();
}

QToolButton* iconButton(const char* symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(desktop::systemSymbol(symbol));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

// A label filling the main area, centred.
QLabel* filling(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return label;
}

} // namespace

StepThumbnail::StepThumbnail(std::optional<image::Bytes> png, QWidget* parent)
    : QWidget(parent)
    , png_(std::move(png))
{
    setFixedSize(thumbnailWidth, thumbnailHeight);
}

void StepThumbnail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || !png_)
        return;
    started_ = true;
    runDetached(this, [png = *png_] { return decodeThumbnail(png); },
                [this](QImage thumbnail) {
                    thumbnail_ = std::move(thumbnail);
                    loaded_ = true;
                    update();
                    emit finishedLoading();
                });
}

void StepThumbnail::paintEvent(QPaintEvent*)
{
    if (thumbnail_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = thumbnail_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, thumbnail_);
}

StepRow::StepRow(StepCapture& steps, const Uuid& id, std::optional<image::Bytes> png, QWidget* parent)
    : QWidget(parent)
    , steps_(steps)
    , id_(id)
    , number_(new QLabel(this))
    , thumbnail_(new StepThumbnail(std::move(png), this))
    , caption_(new QLineEdit(this))
    , up_(iconButton("arrow.up", this))
    , down_(iconButton("arrow.down", this))
    , remove_(iconButton("trash", this))
{
    QFont headline = number_->font();
    headline.setBold(true);
    number_->setFont(headline);
    // Room for two digits, so the pictures stay in one column.
    number_->setMinimumWidth(QFontMetrics(headline).horizontalAdvance(QStringLiteral("00")));
    number_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(number_);
    layout->addWidget(thumbnail_);
    layout->addWidget(caption_, 1);
    layout->addWidget(up_);
    layout->addWidget(down_);
    layout->addWidget(remove_);

    // Each keystroke is stored; the row is updated in place, so the field keeps its cursor.
    connect(caption_, &QLineEdit::textEdited, this, [this](const QString& text) {
        steps_.changeDraft([&](StepSequence& draft) { draft.caption(id_, text.toStdString()); });
    });
    connect(up_, &QToolButton::clicked, this,
            [this] { steps_.changeDraft([id = id_](StepSequence& draft) { draft.move(id, -1); }); });
    connect(down_, &QToolButton::clicked, this,
            [this] { steps_.changeDraft([id = id_](StepSequence& draft) { draft.move(id, 1); }); });
    connect(remove_, &QToolButton::clicked, this,
            [this] { steps_.changeDraft([id = id_](StepSequence& draft) { draft.remove(id); }); });
    retranslate();
}

void StepRow::update(int index, int count, const std::string& caption)
{
    number_->setText(QString::number(index + 1));
    up_->setEnabled(index > 0);
    down_->setEnabled(index + 1 < count);
    const QString text = QString::fromStdString(caption);
    if (caption_->text() != text)
        caption_->setText(text);
}

void StepRow::retranslate()
{
    caption_->setPlaceholderText(L("Add a caption"));
    up_->setToolTip(L("Move Up"));
    up_->setAccessibleName(L("Move Up"));
    down_->setToolTip(L("Move Down"));
    down_->setAccessibleName(L("Move Down"));
    remove_->setToolTip(L("Remove"));
    remove_->setAccessibleName(L("Remove"));
}

StepReview::StepReview(StepCapture& steps, QWidget* parent)
    : QWidget(parent)
    , steps_(steps)
    , main_(new QStackedWidget(this))
    , preparing_(filling(this))
    , empty_(filling(this))
    , list_(new QWidget(this))
    , rowsLayout_(new QVBoxLayout(list_))
    , bar_(new QWidget(this))
    , exportSpinner_(new Spinner(bar_))
    , markdown_(new QPushButton(bar_))
    , png_(new QPushButton(bar_))
{
    auto* preparing = new QWidget(this);
    auto* preparingLayout = new QVBoxLayout(preparing);
    preparingLayout->addStretch();
    preparingLayout->addWidget(new Spinner(preparing), 0, Qt::AlignHCenter);
    preparingLayout->addWidget(preparing_, 0, Qt::AlignHCenter);
    preparingLayout->addStretch();
    preparing_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    rowsLayout_->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list_);

    main_->addWidget(preparing);
    main_->addWidget(empty_);
    main_->addWidget(scroll);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->addWidget(exportSpinner_);
    barLayout->addStretch();
    barLayout->addWidget(markdown_);
    barLayout->addWidget(png_);
    png_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(main_, 1);
    layout->addWidget(divider);
    layout->addWidget(bar_);

    connect(markdown_, &QPushButton::clicked, this, [this] { steps_.exportSteps(true); });
    connect(png_, &QPushButton::clicked, this, [this] { steps_.exportSteps(false); });
    connect(&steps_, &StepCapture::draftChanged, this, &StepReview::refresh);
    connect(&steps_, &StepCapture::exportingChanged, this, &StepReview::refresh);
    retranslate();
    refresh();
}

void StepReview::retranslate()
{
    preparing_->setText(L("Preparing screenshots…"));
    empty_->setText(L("No steps captured"));
    markdown_->setText(L("Export Markdown…"));
    png_->setText(L("Export Long PNG…"));
    for (const auto& [id, row] : rows_)
        row->retranslate();
}

StepReview::Showing StepReview::showing() const
{
    return main_->currentIndex() == 0 ? Showing::preparing : main_->currentIndex() == 1 ? Showing::empty : Showing::list;
}

std::vector<StepRow*> StepReview::rows() const
{
    std::vector<StepRow*> ordered;
    for (int index = 0; index < rowsLayout_->count(); ++index)
        if (auto* row = qobject_cast<StepRow*>(rowsLayout_->itemAt(index)->widget()))
            ordered.push_back(row);
    return ordered;
}

void StepReview::refresh()
{
    const StepSequence& draft = steps_.draft();
    if (draft.pending())
        main_->setCurrentIndex(0);
    else if (draft.steps().empty())
        main_->setCurrentIndex(1);
    else
        main_->setCurrentIndex(2);
    syncRows();
    setEnabled(!steps_.exporting());
    exportSpinner_->setVisible(steps_.exporting());
    bar_->setEnabled(draft.ready());
}

void StepReview::syncRows()
{
    const auto& steps = steps_.draft().steps();
    // Rows of steps no longer there go; the others stay, so a moved row
    // keeps its picture and its field.
    for (auto it = rows_.begin(); it != rows_.end();) {
        const bool kept = std::any_of(steps.begin(), steps.end(), [&](const auto& step) { return step.id == it->first; });
        if (kept) {
            ++it;
            continue;
        }
        rowsLayout_->removeWidget(it->second);
        it->second->deleteLater();
        it = rows_.erase(it);
    }
    int placed = 0;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const auto& step = steps[index];
        auto found = rows_.find(step.id);
        // A row is made once its picture is there.
        if (found == rows_.end()) {
            if (!step.png)
                continue;
            found = rows_.emplace(step.id, new StepRow(steps_, step.id, step.png, list_)).first;
        }
        StepRow* row = found->second;
        if (rowsLayout_->indexOf(row) != placed) {
            rowsLayout_->removeWidget(row);
            rowsLayout_->insertWidget(placed, row);
        }
        ++placed;
        row->update(int(index), int(steps.size()), step.caption);
    }
}

} // namespace quillmere
