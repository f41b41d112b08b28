#include "app/shelf/ShelfCard.h"

#include "app/base/ShortcutText.h"
#include "app/kit/DecorativeEffects.h"
#include "app/shelf/CardFaces.h"
#include "app/shelf/ShelfLooks.h"
#include "app/shelf/ShelfText.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextBoundaryFinder>

#include <cmath>

namespace quillmere {

namespace {

using namespace shelftext;




// A capsule label with a symbol; returns its width.
double paintTag(QPainter& painter, QPointF at, const QString& text, std::string_view symbol, const QColor& accent)
{
    QFont font = shelftext::font(10, bold, painter.device());
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    const QString upper = text.toUpper();
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(upper);
    const double h = metrics.height() + 6;
    const double w = 7 + 11 + 4 + textWidth + 7;
    const QRectF capsule(at, QSizeF(w, h));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(accent, 0.22));
    painter.drawRoundedRect(capsule, h / 2, h / 2);
    paintSymbol(painter, symbol, QRectF(at.x() + 7, capsule.center().y() - 5.5, 11, 11), accent);
    painter.setFont(font);
    painter.setPen(accent);
    painter.drawText(QPointF(at.x() + 7 + 11 + 4, at.y() + 3 + metrics.ascent()), upper);
    painter.restore();
    return w;
}

double textWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

void paintIcon(QPainter& painter, const QIcon& icon, const QRectF& box)
{
    if (!icon.isNull())
        icon.paint(&painter, box.toRect());
}

} // namespace

std::optional<QString> ShelfCard::badge(int index)
{
    if (index < 0 || index > 8)
        return std::nullopt;
    return chordText(desktop::modifier::command, -1, std::to_string(index + 1));
}

std::pair<QString, QString> ShelfCard::emailLines(const QString& address)
{
    int start = 0;
    while (start < address.size() && address[start] == '@')
        ++start;
    const QString rest = address.mid(start);
    const int at = rest.indexOf('@');
    const QString first = at < 0 ? rest : rest.left(at);
    const QString second = at < 0 ? QString() : rest.mid(at + 1);
    return {first.isEmpty() ? address : first, '@' + second};
}

QString ShelfCard::colourValues(const ClipLook::RGBA& colour)
{
    const auto channel = [](double v) { return static_cast<int>(v * 255); };
    QString line = QStringLiteral("R %1  G %2  B %3").arg(channel(colour.r)).arg(channel(colour.g)).arg(channel(colour.b));
    if (colour.a < 1)
        line += QStringLiteral("  A %1%").arg(QString::number(colour.a * 100, 'f', 0));
    return line;
}

QColor ShelfCard::ink(const ClipLook::RGBA& colour)
{
    const double luminance = 0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b;
    return luminance > 0.62 ? QColor(0, 0, 0, qRound(0.78 * 255)) : white(0.92);
}

std::optional<QString> ShelfCard::firstLine(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    QString all = QString::fromStdString(*text);
    for (QChar separator : {QChar('\r'), QChar('\v'), QChar('\f'), QChar(0x85), QChar(0x2028), QChar(0x2029)})
        all.replace(separator, '\n');
    for (const QString& line : all.split('\n'))
        if (!line.isEmpty())
            return line;
    return std::nullopt;
}

int ShelfCard::characterCount(const std::string& text)
{
    const QString all = QString::fromStdString(text);
    int count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, all);
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

void ShelfCard::paintShadow(QPainter& painter, const QRectF& rect) const
{
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    if (selected)
        effects::paintShadow(painter, shape, withAlpha(looks::accent(look), 0.55), 22, QPointF(0, 10));
    else
        effects::paintShadow(painter, shape, QColor(0, 0, 0, qRound(0.45 * 255)), 10, QPointF(0, 6));
}

void ShelfCard::paint(QPainter& painter, const QRectF& rect) const
{
    const QColor accent = looks::accent(look);
    const QPaintDevice* device = painter.device();
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(shape);
    const std::optional<QString> shortcut = badge(index);

    if (const auto* colour = std::get_if<ClipLook::RGBA>(&look.value)) {
        if (colour->a < 1)
            faces::paintCheckerboard(painter, rect);
        painter.fillRect(rect, QColor::fromRgbF(float(colour->r), float(colour->g), float(colour->b), float(colour->a)));
        QLinearGradient sheen(rect.topLeft(), rect.bottomRight());
        sheen.setColorAt(0, white(0.18));
        sheen.setColorAt(0.5, Qt::transparent);
        sheen.setColorAt(1, QColor(0, 0, 0, qRound(0.15 * 255)));
        painter.fillRect(rect, sheen);
        const QColor inkColour = ink(*colour);
        const QRectF inner = rect.adjusted(12, 12, -12, -12);
        QFont label = font(10, bold, device);
        label.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        paintSymbol(painter, "paintpalette.fill", QRectF(inner.left(), inner.top(), 11, 11), inkColour);
        paintLine(painter, QPointF(inner.left() + 15, inner.top() - 1), inner.width() / 2, tag.toUpper(), label, inkColour);
        if (shortcut) {
            const QFont small = font(10, semibold, device);
            paintLine(painter, QPointF(inner.right() - textWidth(*shortcut, small), inner.top() - 1), 40, *shortcut, small,
                      withAlpha(inkColour, inkColour.alphaF() * 0.6));
        }
        const QFont values = mono(10, medium, device);
        const double valuesTop = inner.bottom() - QFontMetricsF(values).height();
        paintLine(painter, QPointF(inner.left(), valuesTop), inner.width(), colourValues(*colour), values,
                  withAlpha(inkColour, inkColour.alphaF() * 0.75));
        QFont big = font(20, heavy, device);
        const QString name = QString::fromStdString(colour->label);
        const double natural = textWidth(name, big);
        if (natural > inner.width())
            big.setPointSizeF(big.pointSizeF() * std::max(0.6, inner.width() / natural));
        paintLine(painter, QPointF(inner.left(), valuesTop - 2 - QFontMetricsF(big).height()), inner.width(), name, big,
                  inkColour);
    } else if (std::holds_alternative<ClipLook::Code>(look.value)) {
        painter.fillRect(rect, QColor::fromRgbF(0.07f, 0.08f, 0.10f));
        const QRectF bar(rect.left(), rect.top(), rect.width(), 24);
        painter.fillRect(bar, QColor::fromRgbF(0.16f, 0.16f, 0.16f));
        const QColor dots[] = {QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64)};
        for (int i = 0; i < 3; ++i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withAlpha(dots[i], 0.85));
            painter.drawEllipse(QRectF(bar.left() + 10 + i * 12, bar.center().y() - 3.5, 7, 7));
        }
        double right = bar.right() - 10;
        if (shortcut) {
            const QFont small = font(10, semibold, device);
            right -= textWidth(*shortcut, small);
            paintLine(painter, QPointF(right, bar.center().y() - QFontMetricsF(small).height() / 2), 40, *shortcut, small,
                      white(0.4));
            right -= 5;
        }
        if (!appIcon.isNull())
            paintIcon(painter, appIcon, QRectF(right - 12, bar.center().y() - 6, 12, 12));
        faces::paintCode(painter, QRectF(rect.left() + 10, bar.bottom() + 8, rect.width() - 20, rect.height() - 24 - 16),
                         QString::fromStdString(item.text), 7, 10.5);
    } else if (std::holds_alternative<ClipLook::Image>(look.value)) {
        painter.fillRect(rect, QColor::fromRgbF(0.08f, 0.08f, 0.08f));
        if (!picture.isNull()) {
            const QSizeF fill = QSizeF(picture.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(rect.center().x() - fill.width() / 2, rect.center().y() - fill.height() / 2,
                                     fill.width(), fill.height()),
                              picture);
        } else {
            paintSymbol(painter, "photo", QRectF(rect.center().x() - 16, rect.center().y() - 16, 32, 32), white(0.3));
        }
        QLinearGradient fade(QPointF(0, rect.center().y()), QPointF(0, rect.bottom()));
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(1, QColor(0, 0, 0, qRound(0.8 * 255)));
        painter.fillRect(rect, fade);
        const QRectF inner = rect.adjusted(10, 10, -10, -10);
        const QFont info = font(10, medium, device);
        double y = inner.bottom() - QFontMetricsF(info).height();
        double x = inner.left();
        if (!appIcon.isNull()) {
            paintIcon(painter, appIcon, QRectF(x, y + QFontMetricsF(info).height() / 2 - 6, 12, 12));
            x += 17;
        }
        QString line;
        if (pixelSize)
            line = QStringLiteral("%1 × %2 ").arg(pixelSize->width()).arg(pixelSize->height());
        line += QStringLiteral("· ") + used;
        paintLine(painter, QPointF(x, y), inner.right() - x, line, info, white(0.7));
        if (const auto ocr = firstLine(item.ocrText)) {
            const QFont caption = font(11, semibold, device);
            paintLine(painter, QPointF(inner.left(), y - 2 - QFontMetricsF(caption).height()), inner.width(), *ocr, caption,
                      Qt::white);
        }
        // The corner marks: pin and badge at the top right.
        double right = rect.right() - 9;
        if (shortcut) {
            const QFont small = font(10, bold, device);
            const double w = textWidth(*shortcut, small) + 12;
            const double h = QFontMetricsF(small).height() + 4;
            const QRectF capsule(right - w, rect.top() + 9, w, h);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, qRound(0.45 * 255)));
            painter.drawRoundedRect(capsule, h / 2, h / 2);
            paintLine(painter, capsule.topLeft() + QPointF(6, 2), w, *shortcut, small, white(0.85));
            right -= w + 6;
        }
        if (item.pinned)
            paintSymbol(painter, "pin.fill", QRectF(right - 13, rect.top() + 11, 13, 13), QColor(255, 214, 10), 35);
    } else {
        QLinearGradient ground(rect.topLeft(), rect.bottomLeft());
        ground.setColorAt(0, QColor::fromRgbF(0.17f, 0.17f, 0.17f));
        ground.setColorAt(1, QColor::fromRgbF(0.10f, 0.10f, 0.10f));
        painter.fillRect(rect, ground);
        QRadialGradient glow(rect.topLeft(), 190);
        glow.setColorAt(0, withAlpha(accent, selected ? 0.32 : 0.18));
        glow.setColorAt(1, Qt::transparent);
        painter.fillRect(rect, glow);

        const QRectF inner = rect.adjusted(12, 12, -12, -12);
        // Header: tag, pin, badge.
        const double tagWidth = paintTag(painter, inner.topLeft(), tag, looks::symbol(look), accent);
        const double headerHeight = QFontMetricsF(font(10, bold, device)).height() + 6;
        double right = inner.right();
        if (shortcut) {
            const QFont small = font(10, semibold, device);
            right -= textWidth(*shortcut, small);
            paintLine(painter, QPointF(right, inner.top() + (headerHeight - QFontMetricsF(small).height()) / 2), 40,
                      *shortcut, small, white(0.4));
            right -= 6;
        }
        if (item.pinned && right - 12 > inner.left() + tagWidth + 4)
            paintSymbol(painter, "pin.fill", QRectF(right - 12, inner.top() + headerHeight / 2 - 6, 12, 12),
                        QColor(255, 214, 10), 35);

        // Footer: icon, time, count.
        const QFont footerFont = font(10, medium, device);
        const double footerHeight = std::max(14.0, QFontMetricsF(footerFont).height());
        const double footerTop = inner.bottom() - footerHeight;
        double x = inner.left();
        if (!appIcon.isNull()) {
            paintIcon(painter, appIcon, QRectF(x, footerTop + footerHeight / 2 - 7, 14, 14));
            x += 19;
        }
        double countWidth = 0;
        if (std::holds_alternative<ClipLook::Text>(look.value)) {
            const QFont countFont = font(10, regular, device);
            const QString count = QString::number(characterCount(item.text));
            countWidth = textWidth(count, countFont);
            paintLine(painter, QPointF(inner.right() - countWidth, footerTop + (footerHeight - QFontMetricsF(countFont).height()) / 2),
                      countWidth + 1, count, countFont, white(0.3));
        }
        paintLine(painter, QPointF(x, footerTop + (footerHeight - QFontMetricsF(footerFont).height()) / 2),
                  std::max(0.0, inner.right() - countWidth - 5 - x), used, footerFont, white(0.45));

        // Content between them.
        const QRectF content(inner.left(), inner.top() + headerHeight + 8, inner.width(),
                             std::max(0.0, footerTop - 8 - inner.top() - headerHeight - 8));
        painter.save();
        painter.setClipRect(content, Qt::IntersectClip);
        if (const auto* link = std::get_if<ClipLook::Link>(&look.value)) {
            const QString host = QString::fromStdString(link->host);
            faces::paintMonogram(painter, QRectF(content.left(), content.top(), 42, 42), host, ClipLook::hue(link->host));
            const QRectF words(content.left() + 52, content.top(), content.width() - 52, content.height());
            const QFont hostFont = font(15, bold, device);
            paintLine(painter, words.topLeft(), words.width(), host, hostFont, Qt::white);
            const double below = QFontMetricsF(hostFont).height() + 3;
            paintLines(painter, QRectF(words.left(), words.top() + below, words.width(), words.height() - below),
                       link->path.empty() ? QStringLiteral("/") : QString::fromStdString(link->path),
                       mono(11, regular, device), white(0.55), 3);
        } else if (const auto* email = std::get_if<ClipLook::Email>(&look.value)) {
            const auto [name, domain] = emailLines(QString::fromStdString(email->address));
            const QFont nameFont = font(17, bold, device);
            paintLine(painter, content.topLeft(), content.width(), name, nameFont, Qt::white);
            paintLine(painter, content.topLeft() + QPointF(0, QFontMetricsF(nameFont).height() + 4), content.width(), domain,
                      font(13, medium, device), accent);
        } else if (std::holds_alternative<ClipLook::Files>(look.value)) {
            faces::paintFiles(painter, content, item.fileURLs(), [](const QString& path) { return desktop::Workspace::shared().iconForFile(path); }, home);
        } else {
            faces::paintNote(painter, content, QString::fromStdString(item.text));
        }
        painter.restore();
    }
    painter.restore();

    if (!selected) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(white(0.1), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
        painter.restore();
    }
}

} // namespace quillmere
