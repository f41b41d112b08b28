#include "app/shelf/QuickLook.h"

#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/RichPreview.h"
#include "app/clipboard/RichText.h"
#include "app/kit/DecorativeEffects.h"
#include "app/shelf/CardFaces.h"
#include "app/shelf/ShelfImages.h"
#include "app/shelf/ShelfLooks.h"
#include "app/shelf/ShelfText.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Workspace.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

constexpr double boxPadding = 18;


void paintWith(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    widget->setPalette(palette);
}

QScrollArea* scroller(QWidget* inside, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    area->setWidget(inside);
    return area;
}

QLabel* selectable(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    paintWith(label, colour);
    return label;
}

// Code rows painted in the card's colours, as tall as its rows.
class CodeBlock final : public QWidget {
public:
    CodeBlock(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text))
    {
        const QFont font = shelftext::mono(18, shelftext::regular, this);
        const auto rows = faces::codeRows(text_, QuickLookSizeRows);
        setMinimumHeight(int(std::ceil(rows.size() * (QFontMetricsF(font).height() + 1.5))));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        faces::paintCode(painter, rect(), text_, QuickLookSizeRows, 18);
    }

private:
    static constexpr int QuickLookSizeRows = 400;
    QString text_;
};

// A letter tile at one and a half times its size.
class MonogramTile final : public QWidget {
public:
    MonogramTile(QString host, QWidget* parent) : QWidget(parent), host_(std::move(host)) { setFixedSize(70, 70); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        faces::paintMonogram(painter, rect(), host_, ClipLook::hue(host_.toStdString()), 1.5);
    }

private:
    QString host_;
};

// A rounded swatch with its own colour's glow.
class Swatch final : public QWidget {
public:
    Swatch(ClipLook::RGBA colour, QWidget* parent) : QWidget(parent), colour_(std::move(colour)) { setFixedWidth(180); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = QColor::fromRgbF(float(colour_.r), float(colour_.g), float(colour_.b), float(colour_.a));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
        QColor glow = fill;
        glow.setAlphaF(0.6f * fill.alphaF());
        effects::paintShadow(painter, shape, glow, 24, QPointF());
        painter.fillPath(shape, fill);
    }

private:
    ClipLook::RGBA colour_;
};

} // namespace

std::vector<std::pair<QString, QString>> colorRows(const ClipLook::RGBA& colour)
{
    const auto channel = [](double v) { return static_cast<int>(v * 255); };
    const int r = channel(colour.r), g = channel(colour.g), b = channel(colour.b);
    const double high = std::max({colour.r, colour.g, colour.b});
    const double low = std::min({colour.r, colour.g, colour.b});
    const double range = high - low;
    double hue = 0;
    // Greys have no hue: written as 0.
    if (range > 0) {
        if (high == colour.r)
            hue = std::fmod((colour.g - colour.b) / range, 6.0);
        else if (high == colour.g)
            hue = (colour.b - colour.r) / range + 2;
        else
            hue = (colour.r - colour.g) / range + 4;
        hue *= 60;
        if (hue < 0)
            hue += 360;
    }
    const double saturation = high > 0 ? range / high : 0;
    const auto whole = [](double v) { return QString::number(v, 'f', 0); };
    const auto three = [](double v) { return QString::number(v, 'f', 3); };
    return {
        {QStringLiteral("HEX"), QStringLiteral("#%1%2%3")
                                    .arg(r, 2, 16, QChar('0'))
                                    .arg(g, 2, 16, QChar('0'))
                                    .arg(b, 2, 16, QChar('0'))
                                    .toUpper()},
        {QStringLiteral("RGB"), QStringLiteral("rgb(%1, %2, %3)").arg(r).arg(g).arg(b)},
        {QStringLiteral("HSB"),
         QStringLiteral("hsb(%1, %2%, %3%)").arg(whole(hue), whole(saturation * 100), whole(high * 100))},
        {QStringLiteral("SwiftUI"), QStringLiteral("Color(red: %1, green: %2, blue: %3)")
                                        .arg(three(colour.r), three(colour.g), three(colour.b))},
    };
}

int quickLookPixels(QSize pixels, double width)
{
    const double pw = pixels.width();
    const double ph = pixels.height();
    const double dw = std::min(pw, width);
    const double aspect = ph / std::max(1.0, pw);
    const double longer = pw > ph ? pw : ph;
    double wanted = 2 * dw;
    if (aspect > 1)
        wanted *= aspect;
    return static_cast<int>(std::min({longer, std::max(wanted, 2800.0), 20000.0}));
}

QuickLookImage::QuickLookImage(const ClipItem& item, ClipboardService& service, QWidget* parent)
    : QWidget(parent), item_(item), service_(service)
{
    pixels_ = ShelfImages::shared().pixelSize(item_, service_.store().payloadFolder());
    canvas_ = new QWidget;
    scroller_ = scroller(canvas_, this);
    scroller_->setWidgetResizable(false);
    canvas_->setAttribute(Qt::WA_TranslucentBackground);
    // The card's picture at once; the sharp one when it arrives.
    picture_ = ShelfImages::shared().cached(item_, ShelfImages::cardPixels);
    connect(&ShelfImages::shared(), &ShelfImages::finished, this, [this](std::int64_t id, bool ok) {
        if (ok && id == item_.id)
            refresh();
    });
    struct Painter final : QObject {
        QuickLookImage* owner;
        explicit Painter(QuickLookImage* o) : QObject(o), owner(o) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            auto* widget = static_cast<QWidget*>(watched);
            QPainter painter(widget);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            if (owner->picture_.isNull())
                return true;
            QPainterPath clip;
            const QRectF area = QRectF(widget->rect()).adjusted(12, 12, -12, -12);
            clip.addRoundedRect(area, 12, 12);
            if (!owner->scrolls())
                effects::paintShadow(painter, clip, QColor(0, 0, 0, 84), 12, QPointF());
            painter.setClipPath(clip);
            painter.drawImage(area, owner->picture_);
            return true;
        }
    };
    canvas_->installEventFilter(new Painter(this));
}

double QuickLookImage::displayWidth(double available) const
{
    if (!pixels_)
        return available;
    return std::min<double>(pixels_->width(), available);
}

bool QuickLookImage::scrolls() const
{
    if (!pixels_ || pixels_->width() <= 0)
        return false;
    const double dw = displayWidth(width());
    const double aspect = double(pixels_->height()) / std::max(1, pixels_->width());
    return aspect * dw > height();
}

void QuickLookImage::resizeEvent(QResizeEvent*)
{
    scroller_->setGeometry(rect());
    refresh();
}

void QuickLookImage::refresh()
{
    const auto folder = service_.store().payloadFolder();
    if (pixels_ && width() > 0) {
        const int wanted = quickLookPixels(*pixels_, width());
        const QImage sharp = ShelfImages::shared().load(item_, folder, wanted);
        if (!sharp.isNull())
            picture_ = sharp;
        wanted_ = wanted;
    }
    if (picture_.isNull())
        picture_ = ShelfImages::shared().load(item_, folder, ShelfImages::cardPixels);
    // Room for the shadow around the picture.
    const QSizeF room(std::max(1, width() - 24), std::max(1, height() - 24));
    QSizeF shown;
    if (pixels_ && pixels_->width() > 0) {
        const double dw = displayWidth(room.width());
        const double aspect = double(pixels_->height()) / pixels_->width();
        shown = scrolls() ? QSizeF(dw, aspect * dw) : QSizeF(dw, aspect * dw).scaled(room, Qt::KeepAspectRatio);
        if (shown.width() > dw)
            shown = QSizeF(dw, aspect * dw);
    } else if (!picture_.isNull()) {
        shown = QSizeF(picture_.size()).scaled(room, Qt::KeepAspectRatio);
    }
    canvas_->resize(int(std::ceil(shown.width() + 24)), int(std::ceil(shown.height() + 24)));
    scroller_->setAlignment(Qt::AlignHCenter | (scrolls() ? Qt::AlignTop : Qt::AlignVCenter));
    canvas_->update();
}

QuickLookView::QuickLookView(const ClipItem& item, ClipboardService& service, Localization& localization, QWidget* parent)
    : QWidget(parent), item_(item), look_(ClipLook::of(item))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(boxPadding), int(boxPadding), int(boxPadding), int(boxPadding));
    content_ = makeContent(service, localization);
    layout->addWidget(content_);
}

QWidget* QuickLookView::makeContent(ClipboardService& service, Localization& localization)
{
    const QString text = QString::fromStdString(item_.text);
    if (const auto* link = std::get_if<ClipLook::Link>(&look_.value)) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        line->addWidget(new MonogramTile(QString::fromStdString(link->host), row));
        line->addWidget(selectable(text, shelftext::mono(18, shelftext::regular, this), Qt::white, row), 1);
        return row;
    }
    if (const auto* colour = std::get_if<ClipLook::RGBA>(&look_.value)) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(24);
        line->addWidget(new Swatch(*colour, row));
        auto* rows = new QWidget(row);
        auto* grid = new QGridLayout(rows);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(10);
        grid->setHorizontalSpacing(12);
        int r = 0;
        for (const auto& [label, value] : colorRows(*colour)) {
            auto* name = new QLabel(label, rows);
            name->setFont(shelftext::font(10, shelftext::bold, this));
            name->setFixedWidth(56);
            paintWith(name, shelftext::white(0.45));
            grid->addWidget(name, r, 0);
            auto* shown = selectable(value, shelftext::mono(13, shelftext::regular, this), Qt::white, rows);
            shown->setWordWrap(false);
            grid->addWidget(shown, r++, 1);
        }
        grid->setRowStretch(r, 0);
        line->addWidget(rows, 0, Qt::AlignVCenter);
        line->addStretch(1);
        return row;
    }
    if (std::holds_alternative<ClipLook::Code>(look_.value))
        return scroller(new CodeBlock(text, nullptr), this);
    if (std::holds_alternative<ClipLook::Image>(look_.value))
        return new QuickLookImage(item_, service, this);
    if (std::holds_alternative<ClipLook::Files>(look_.value)) {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (const auto& url : item_.fileURLs()) {
            const QString path = QString::fromStdString(url.string());
            auto* row = new QWidget(list);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* icon = new QLabel(row);
            icon->setPixmap(desktop::Workspace::shared().iconForFile(path).pixmap(36, 36));
            icon->setFixedSize(36, 36);
            line->addWidget(icon);
            line->addWidget(selectable(path, shelftext::font(16, shelftext::regular, this), shelftext::white(0.85), row), 1);
            column->addWidget(row);
        }
        column->addStretch(1);
        return scroller(list, this);
    }
    if (item_.richPath) {
        if (auto rich = readRichPayload(service.store().payloadURL(*item_.richPath)); rich && !rich->isEmpty()) {
            auto* preview = new RichPreview(localization, 1.35, this);
            preview->setText(std::move(rich));
            return preview;
        }
    }
    auto* plain = new QTextEdit(this);
    plain->setDocument(new SealedTextDocument(plain));
    plain->setReadOnly(true);
    plain->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    plain->setFrameShape(QFrame::NoFrame);
    plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain->document()->setDefaultFont(shelftext::font(19, shelftext::regular, this));
    plain->document()->setDocumentMargin(0);
    QTextCursor cursor(plain->document());
    QTextBlockFormat format;
    format.setLineHeight(5, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(format);
    cursor.insertText(text);
    plain->viewport()->setAutoFillBackground(false);
    paintWith(plain, shelftext::white(0.94));
    return plain;
}

void QuickLookView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shelftext::white(0.06));
    painter.drawRoundedRect(box, 20, 20);
    QColor border = looks::accent(look_);
    border.setAlphaF(0.35f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 20, 20);
}

} // namespace quillmere
