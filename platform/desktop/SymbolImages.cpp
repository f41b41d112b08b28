#include "platform/desktop/SymbolImages.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <array>
#include <cmath>

namespace quillmere::desktop {

namespace {

struct SymbolRow {
    std::string_view name;
    // The picture's name in the vendored set (resources/symbols).
    const char* icon;
};

// The symbols the app shows. A name ending in ".fill" takes the filled
// picture when the set has one; add pictures with scripts/add-symbols.sh.
constexpr std::array symbols = {
    SymbolRow{"checkmark", "check"},
    SymbolRow{"checkmark.circle", "circle-check"},
    SymbolRow{"checkmark.circle.fill", "circle-check"},
    SymbolRow{"eyedropper", "color-picker"},
    SymbolRow{"exclamationmark.triangle", "alert-triangle"},
    SymbolRow{"exclamationmark.triangle.fill", "alert-triangle"},
    SymbolRow{"exclamationmark.circle", "alert-circle"},
    SymbolRow{"xmark", "x"},
    SymbolRow{"xmark.circle.fill", "circle-x"},
    SymbolRow{"minus.circle", "circle-minus"},
    SymbolRow{"trash", "trash"},
    SymbolRow{"folder", "folder"},
    SymbolRow{"folder.badge.questionmark", "folder-question"},
    SymbolRow{"doc.on.doc", "copy"},
    SymbolRow{"doc.on.clipboard", "clipboard"},
    SymbolRow{"photo", "photo"},
    SymbolRow{"photo.stack", "library-photo"},
    SymbolRow{"photo.artframe", "photo"},
    SymbolRow{"qrcode", "qrcode"},
    SymbolRow{"text.viewfinder", "text-scan-2"},
    SymbolRow{"text.magnifyingglass", "text-scan-2"},
    SymbolRow{"magnifyingglass", "search"},
    SymbolRow{"tablecells", "table"},
    SymbolRow{"list.number", "list-numbers"},
    SymbolRow{"link", "link"},
    SymbolRow{"globe", "world"},
    SymbolRow{"pin", "pin"},
    SymbolRow{"pin.fill", "pin"},
    SymbolRow{"eye.slash", "eye-off"},
    SymbolRow{"hand.tap", "hand-finger"},
    SymbolRow{"hand.raised", "hand-stop"},
    SymbolRow{"play.fill", "player-play"},
    SymbolRow{"pause.fill", "player-pause"},
    SymbolRow{"pause.circle.fill", "player-pause"},
    SymbolRow{"stop.fill", "player-stop"},
    SymbolRow{"record.circle", "player-record"},
    SymbolRow{"timer", "clock-hour-4"},
    SymbolRow{"chevron.left", "chevron-left"},
    SymbolRow{"chevron.right", "chevron-right"},
    SymbolRow{"chevron.up", "chevron-up"},
    SymbolRow{"chevron.down", "chevron-down"},
    SymbolRow{"arrow.right.to.line", "arrow-bar-to-right"},
    SymbolRow{"arrow.down.to.line", "arrow-bar-to-down"},
    SymbolRow{"gearshape", "settings"},
    SymbolRow{"bubble.left.and.text.bubble.right.fill", "messages"},
    SymbolRow{"cpu", "cpu"},
    SymbolRow{"memorychip", "device-sd-card"},
    SymbolRow{"network", "network"},
    SymbolRow{"battery.0", "battery"},
    SymbolRow{"battery.25", "battery-1"},
    SymbolRow{"battery.50", "battery-2"},
    SymbolRow{"battery.75", "battery-3"},
    SymbolRow{"battery.100", "battery-4"},
    SymbolRow{"battery.100.bolt", "battery-charging"},
    SymbolRow{"text.below.photo", "text-caption"},
    SymbolRow{"square.grid.3x3.fill", "layout-grid"},
    SymbolRow{"square.grid.3x3.topleft.filled", "box-align-top-left"},
    SymbolRow{"paintpalette", "palette"},
    SymbolRow{"angle", "angle"},
    SymbolRow{"rectangle.stack", "stack-2"},
    SymbolRow{"curlybraces", "braces"},
    SymbolRow{"photo.badge.plus", "photo-plus"},
    SymbolRow{"plus.square.on.square", "copy-plus"},
    SymbolRow{"pencil", "pencil"},
    SymbolRow{"rectangle.dashed", "marquee-2"},
    SymbolRow{"circle.dashed", "circle-dashed"},
    SymbolRow{"arrow.clockwise.circle", "rotate-clockwise-2"},
    SymbolRow{"eye", "eye"},
    SymbolRow{"questionmark.circle", "help-circle"},
    SymbolRow{"battery.100percent", "battery-4"},
    SymbolRow{"wifi", "wifi"},
    SymbolRow{"dot.radiowaves.left.and.right", "bluetooth"},
    SymbolRow{"speaker.wave.2.fill", "volume"},
    SymbolRow{"clock", "clock"},
    SymbolRow{"moon.fill", "moon"},
    SymbolRow{"play.circle", "player-play"},
    SymbolRow{"display", "device-desktop"},
    SymbolRow{"rectangle.on.rectangle", "screen-share"},
    SymbolRow{"waveform.circle", "wave-sine"},
    SymbolRow{"switch.2", "toggle-left"},
    SymbolRow{"person.crop.circle", "user-circle"},
    SymbolRow{"clock.arrow.circlepath", "history"},
    SymbolRow{"network.badge.shield.half.filled", "shield-lock"},
    SymbolRow{"keyboard", "keyboard"},
    SymbolRow{"app.dashed", "square-dashed"},
    SymbolRow{"sparkles", "sparkles"},
    SymbolRow{"menubar.arrow.up.rectangle", "layout-navbar-expand"},
    SymbolRow{"menubar.rectangle", "layout-navbar"},
    SymbolRow{"square.stack.3d.up", "stack-3"},
    SymbolRow{"square.stack.3d.up.fill", "stack-3"},
    SymbolRow{"pause.circle", "player-pause"},
    SymbolRow{"stop.circle.fill", "player-stop"},
    SymbolRow{"macwindow", "app-window"},
    SymbolRow{"arrow.down.doc", "file-download"},
    SymbolRow{"arrow.counterclockwise", "rotate"},
    SymbolRow{"pin.slash", "pinned-off"},
    SymbolRow{"gauge.with.dots.needle.33percent", "gauge"},
    SymbolRow{"hand.wave", "mood-happy"},
    SymbolRow{"bubble.left.and.text.bubble.right", "messages"},
    SymbolRow{"camera.viewfinder", "capture"},
    SymbolRow{"square.and.arrow.up", "upload"},
    SymbolRow{"square.and.arrow.down", "download"},
    SymbolRow{"text.badge.plus", "text-plus"},
    SymbolRow{"film", "movie"},
    SymbolRow{"info.circle", "info-circle"},
    SymbolRow{"doc", "file"},
    SymbolRow{"text.alignleft", "align-left"},
    SymbolRow{"tray.full", "inbox"},
    SymbolRow{"pencil.tip.crop.circle", "edit-circle"},
    SymbolRow{"star", "star"},
    SymbolRow{"heart", "heart"},
    SymbolRow{"bookmark", "bookmark"},
    SymbolRow{"tag", "tag"},
    SymbolRow{"paperplane", "send"},
    SymbolRow{"briefcase", "briefcase"},
    SymbolRow{"text.quote", "quote"},
    SymbolRow{"envelope", "mail"},
    SymbolRow{"lightbulb", "bulb"},
    SymbolRow{"paintpalette.fill", "palette"},
    SymbolRow{"at", "at"},
    SymbolRow{"chevron.left.forwardslash.chevron.right", "code"},
    SymbolRow{"folder.fill", "folder"},
    SymbolRow{"arrow.up", "arrow-up"},
    SymbolRow{"arrow.down", "arrow-down"},
    // The annotation editor's tools and bars.
    SymbolRow{"cursorarrow", "pointer"},
    SymbolRow{"arrow.up.right", "arrow-up-right"},
    SymbolRow{"rectangle", "rectangle"},
    SymbolRow{"circle", "circle"},
    SymbolRow{"line.diagonal", "line"},
    SymbolRow{"scribble", "scribble"},
    SymbolRow{"highlighter", "highlight"},
    SymbolRow{"textformat", "typography"},
    SymbolRow{"character.cursor.ibeam", "cursor-text"},
    SymbolRow{"1.circle", "circle-number-1"},
    SymbolRow{"mosaic", "grid-dots"},
    SymbolRow{"drop.halffull", "droplet-half"},
    SymbolRow{"flashlight.on.fill", "focus-centered"},
    SymbolRow{"crop", "crop"},
    SymbolRow{"arrow.uturn.backward", "arrow-back-up"},
    SymbolRow{"arrow.uturn.forward", "arrow-forward-up"},
    SymbolRow{"signature", "signature"},
    SymbolRow{"circle.lefthalf.filled", "circle-half"},
    SymbolRow{"textformat.size", "text-size"},
};

// The resource path of a symbol's picture; empty for an unknown name.
QString resourcePath(std::string_view name)
{
    for (const SymbolRow& row : symbols) {
        if (row.name != name)
            continue;
        const QString file = QString::fromLatin1(row.icon) + ".svg";
        if (name.ends_with(".fill")) {
            const QString filled = ":/symbols/filled/" + file;
            if (QFile::exists(filled))
                return filled;
        }
        return ":/symbols/outline/" + file;
    }
    return {};
}

QImage render(const QString& path, QSize pixels, const QColor& color)
{
    if (path.isEmpty() || pixels.isEmpty())
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    // The set draws in currentColor, which the renderer paints black: take
    // only its coverage and fill it with the colour wanted.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

// Draws the picture at each size asked, in the palette's text colour, so
// one icon serves light and dark panels and disabled controls.
class SymbolIconEngine final : public QIconEngine {
public:
    explicit SymbolIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = render(path_, (QSizeF(rect.size()) * ratio).toSize(), colorFor(mode));
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(render(path_, size, colorFor(mode)));
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(path_); }
    QString key() const override { return QStringLiteral("quillmere.symbol"); }

private:
    static QColor colorFor(QIcon::Mode mode)
    {
        const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
        switch (mode) {
        case QIcon::Disabled: return palette.color(QPalette::Disabled, QPalette::WindowText);
        case QIcon::Selected: return palette.color(QPalette::HighlightedText);
        default: return palette.color(QPalette::WindowText);
        }
    }

    QString path_;
};

} // namespace

QIcon systemSymbol(std::string_view name)
{
    const QString path = resourcePath(name);
    if (path.isEmpty())
        return {};
    return QIcon(new SymbolIconEngine(path));
}

QImage symbolImage(std::string_view name, QSize pixels, const QColor& color)
{
    return render(resourcePath(name), pixels, color);
}

QPixmap symbolPixmap(std::string_view name, double points, const QColor& color, double devicePixelRatio)
{
    const int pixels = static_cast<int>(std::lround(points * devicePixelRatio));
    QPixmap pixmap = QPixmap::fromImage(symbolImage(name, QSize(pixels, pixels), color));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

bool hasSymbol(std::string_view name)
{
    return !resourcePath(name).isEmpty();
}

} // namespace quillmere::desktop
