#include "app/imaging/WatermarkRenderer.h"

#include <QFontDatabase>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace quillmere::WatermarkRenderer {

namespace {

QFont::Weight qtWeight(Watermark::Weight weight)
{
    switch (weight) {
    case Watermark::Weight::light: return QFont::Light;
    case Watermark::Weight::regular: return QFont::Normal;
    case Watermark::Weight::medium: return QFont::Medium;
    case Watermark::Weight::semibold: return QFont::DemiBold;
    case Watermark::Weight::bold: return QFont::Bold;
    case Watermark::Weight::heavy: return QFont::ExtraBold;
    }
    return QFont::Normal;
}

QFont face(const std::string& name)
{
    if (name == "serif") {
        QFont serif(QStringLiteral("serif"));
        serif.setStyleHint(QFont::Serif);
        return serif;
    }
    if (name == "mono") {
        QFont mono(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        return mono;
    }
    const bool design = std::find(designs.begin(), designs.end(), name) != designs.end();
    const QString family = QString::fromStdString(name);
    // Only an installed family of exactly that name; anything else draws in
    // the system font rather than in whatever fontconfig finds similar.
    if (!design && QFontDatabase::families().contains(family, Qt::CaseSensitive))
        return QFont(family);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

} // namespace

QFont font(const std::string& name, Watermark::Weight weight, double size)
{
    QFont chosen = face(name);
    chosen.setWeight(qtWeight(weight));
    chosen.setItalic(false);
    // A point is a pixel on a 72-dpi device; sizes stay fractional.
    chosen.setPointSizeF(size > 0.01 ? size : 0.01);
    chosen.setHintingPreference(QFont::PreferNoHinting);
    chosen.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return chosen;
}

QColor contrast(std::uint32_t color, double alpha)
{
    const double r = ((color >> 16) & 0xFF) / 255.0;
    const double g = ((color >> 8) & 0xFF) / 255.0;
    const double b = (color & 0xFF) / 255.0;
    const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    QColor grey = luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
    grey.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return grey;
}

TextAttributes textAttributes(const Watermark& watermark, const QFont& font)
{
    const double alpha = std::clamp(watermark.opacity, 0.05, 1.0);
    TextAttributes attributes;
    attributes.font = font;
    attributes.kern = 0.01 * font.pointSizeF();
    attributes.font.setLetterSpacing(QFont::AbsoluteSpacing, attributes.kern);
    attributes.color = QColor((watermark.color >> 16) & 0xFF, (watermark.color >> 8) & 0xFF, watermark.color & 0xFF);
    attributes.color.setAlphaF(static_cast<float>(alpha));
    if (watermark.effect == Watermark::Effect::outline) {
        attributes.strokeWidth = 0.045 * font.pointSizeF();
        attributes.strokeColor = contrast(watermark.color, std::min(0.7 * alpha + 0.08, 1.0));
    }
    return attributes;
}

std::vector<std::string> installedFamilies()
{
    const QStringList list = QFontDatabase::families();
    const QSet<QString> installed(list.begin(), list.end());
    std::vector<std::string> found;
    for (const std::string_view family : families) {
        if (installed.contains(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()))))
            found.emplace_back(family);
    }
    return found;
}

} // namespace quillmere::WatermarkRenderer
