#include "app/watermark/WatermarkActions.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/kit/RgbColour.h"
#include "app/kit/Toast.h"
#include "app/watermark/LiveWatermarks.h"
#include "platform/desktop/Workspace.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>


namespace quillmere::WatermarkActions {

std::optional<Watermark> rename(const Uuid& id, Preferences& preferences)
{
    const auto preset = preferences.watermarkPresets().preset(id);
    if (!preset)
        return std::nullopt;

    QInputDialog prompt;
    prompt.setObjectName("renamePreset");
    prompt.setWindowTitle(L("Rename Preset"));
    prompt.setLabelText(L("Rename Preset"));
    prompt.setTextValue(QString::fromStdString(preset->name));
    prompt.setOkButtonText(L("Rename"));
    prompt.setCancelButtonText(L("Cancel"));
    if (auto* field = prompt.findChild<QLineEdit*>())
        field->setMinimumWidth(240);
    desktop::Workspace::shared().activateSelf();
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;

    WatermarkPresets presets = preferences.watermarkPresets();
    presets.rename(id, prompt.textValue().toStdString());
    preferences.setWatermarkPresets(presets);
    return presets.preset(id);
}

std::optional<Watermark> rename(const Uuid& id)
{
    return rename(id, Preferences::shared());
}

std::optional<std::uint32_t> hex(const QColor& colour)
{
    return RgbColour::value(colour);
}

QColor color(std::uint32_t value)
{
    return RgbColour::colour(value);
}

std::optional<std::string> chooseLogo()
{
    QFileDialog panel;
    panel.setObjectName("chooseLogo");
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setNameFilter(L("Pictures") + " (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.gif *.webp)");
    panel.setLabelText(QFileDialog::Accept, L("Choose"));
    panel.setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout())) {
        auto* message = new QLabel(L("A PNG with a transparent background looks best."), &panel);
        message->setObjectName("message");
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    desktop::Workspace::shared().activateSelf();
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;

    const auto name = WatermarkLogos::importFile(panel.selectedFiles().constFirst().toStdString());
    if (!name)
        Toast::show(L("That picture could not be read"), "exclamationmark.triangle");
    return name;
}

std::set<std::string> logosInUse(const Preferences& preferences)
{
    std::set<std::string> kept = LiveWatermarks::logos();
    for (const Watermark& preset : preferences.watermarkPresets().items()) {
        if (preset.logo)
            kept.insert(*preset.logo);
    }
    return kept;
}

void cleanUpLogos(Preferences& preferences)
{
    WatermarkLogos::removeUnused(logosInUse(preferences));
}

void cleanUpLogos()
{
    cleanUpLogos(Preferences::shared());
}

QString fontTitle(const std::string& font)
{
    if (font == "system")
        return L("System");
    if (font == "rounded")
        return L("Rounded");
    if (font == "serif")
        return L("Serif");
    if (font == "mono")
        return L("Monospaced");
    return QString::fromStdString(font);
}

QString title(WatermarkVariable variable)
{
    switch (variable) {
    case WatermarkVariable::date: return L("Date");
    case WatermarkVariable::time: return L("Time");
    case WatermarkVariable::user: return L("Your name");
    case WatermarkVariable::app: return L("App it was taken in");
    case WatermarkVariable::size: return L("Screenshot size");
    }
    return {};
}

QString title(Watermark::Weight weight)
{
    switch (weight) {
    case Watermark::Weight::light: return L("Light");
    case Watermark::Weight::regular: return L("Regular");
    case Watermark::Weight::medium: return L("Medium");
    case Watermark::Weight::semibold: return L("Semibold");
    case Watermark::Weight::bold: return L("Bold");
    case Watermark::Weight::heavy: return L("Heavy");
    }
    return {};
}

QString title(Watermark::Placement placement)
{
    switch (placement) {
    case Watermark::Placement::automatic: return L("Auto");
    case Watermark::Placement::picture: return L("On the screenshot");
    case Watermark::Placement::canvas: return L("On the whole picture");
    }
    return {};
}

QString title(Watermark::Position position)
{
    switch (position) {
    case Watermark::Position::topLeft: return L("Top left");
    case Watermark::Position::top: return L("Top");
    case Watermark::Position::topRight: return L("Top right");
    case Watermark::Position::left: return L("Left");
    case Watermark::Position::center: return L("Centre");
    case Watermark::Position::right: return L("Right");
    case Watermark::Position::bottomLeft: return L("Bottom left");
    case Watermark::Position::bottom: return L("Bottom");
    case Watermark::Position::bottomRight: return L("Bottom right");
    }
    return {};
}

} // namespace quillmere::WatermarkActions
