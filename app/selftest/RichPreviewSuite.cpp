#include "app/selftest/RichPreviewSuite.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/RichPreview.h"
#include "app/clipboard/RichText.h"
#include "app/selftest/OffscreenView.h"
#include "app/selftest/SystemColors.h"
#include "core/history/ClipStore.h"
#include "platform/foundation/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace quillmere::SelfTest {

namespace {

using styled::Colour;
using styled::Run;
using styled::Style;

// The system's private family names, which the summary must show by their
// public names.
constexpr const char* kSystemFamily = ".SF NS";
constexpr const char* kMonospacedFamily = ".SF NS Mono";

Style style(double points, bool bold, std::optional<Colour> colour, const char* family = kSystemFamily)
{
    Style result;
    result.fontFamily = family;
    result.pointSize = points;
    result.bold = bold;
    result.colour = colour;
    return result;
}

styled::Document sampleText()
{
    const Colour black{0, 0, 0};
    const Colour darkGrey{64, 64, 64};
    const auto bytes = [](const SystemColors::Colour& colour) {
        return Colour{static_cast<std::uint8_t>(std::lround(colour.r * 255)),
                      static_cast<std::uint8_t>(std::lround(colour.g * 255)),
                      static_cast<std::uint8_t>(std::lround(colour.b * 255))};
    };
    const Colour red = bytes(SystemColors::red);
    const Colour purple = bytes(SystemColors::purple);
    Style link = style(13, false, std::nullopt);
    link.link = "https://example.com/quillmere/release-notes";
    return {{
        {{{"Release notes", style(20, true, black)}}},
        {{{"Scrolling capture is ", style(13, false, darkGrey)},
          {"faster", style(13, true, red)},
          {" and joins pages exactly.", style(13, false, darkGrey)}}},
        {{{"let shelf = Shelf()", style(12, false, purple, kMonospacedFamily)}}},
        {{{"Read more", link}}},
    }};
}

std::string plainText(const styled::Document& document)
{
    std::string text;
    for (const styled::Paragraph& paragraph : document.paragraphs) {
        if (!text.empty())
            text += '\n';
        for (const Run& run : paragraph.runs)
            text += run.text;
    }
    return text;
}

struct Styling {
    bool bold = false;
    bool red = false;
};

Styling stylingOf(const QTextDocument& text)
{
    Styling found;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            found.bold = found.bold || format.fontWeight() >= QFont::Bold;
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor colour = format.foreground().color().toRgb();
                found.red = found.red || (colour.redF() > 0.8 && colour.greenF() < 0.4);
            }
        }
    return found;
}

} // namespace

void appStoreEdition(const Sinks& sinks)
{
    const bool sandboxed = std::getenv("APP_SANDBOX_CONTAINER_ID") || std::getenv("FLATPAK_ID");
    sinks.info(std::string("edition: website, sandboxed: ") + (sandboxed ? "true" : "false"));
}

RichPreviewRig RichPreviewRig::shipped(const SuiteContext& context)
{
    RichPreviewRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.localization = &Localization::shared();
    rig.makeService = [](std::unique_ptr<ClipStore> store) {
        return std::make_unique<ClipboardService>(std::move(store), Preferences::shared());
    };
    rig.encodeRtf = [](const styled::Document& document) { return styled::rtf(document); };
    return rig;
}

void richPreview(const RichPreviewRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const styled::Document sample = sampleText();
    const std::string rtfBytes = rig.encodeRtf(sample);
    std::unique_ptr<ClipStore> store;
    try {
        if (!rtfBytes.empty())
            store = std::make_unique<ClipStore>(rig.folder / "RichHistory");
    } catch (const std::exception&) {
    }
    if (!store) {
        sinks.check(false, "make styled text");
        return;
    }

    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(store));
    service->record(CopiedText{plainText(sample), CopiedBytes(rtfBytes.begin(), rtfBytes.end())}, std::nullopt);
    service->finishWrites();
    const std::vector<ClipItem> items = service->store().items(ClipFilter::text, "", 200);
    std::unique_ptr<QTextDocument> readBack;
    if (!items.empty() && items.front().richPath)
        readBack = readRichPayload(service->store().payloadURL(*items.front().richPath));
    if (!readBack) {
        sinks.check(false, "styled text is kept with its styling");
        return;
    }

    const Styling styling = stylingOf(*readBack);
    sinks.check(styling.bold && styling.red, "styled text comes back with its bold and its colour");

    Localization& localization = *rig.localization;
    const QString summary = richSummary(*readBack, localization);
    sinks.check(summary.startsWith(localizedString(localization, "Styled text", {})) &&
                    summary.contains(localizedString(localization, "%d words", {LocalizedArgument(16)})) &&
                    summary.contains(localizedString(localization, "SF Mono", {})) && !summary.contains(u'.'),
                "the preview says what it is (" + summary.toStdString() + ")");

    OffscreenView host(QSize(640, 300));
    auto* backdrop = new QWidget;
    backdrop->setAutoFillBackground(true);
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.08, 0.08, 0.08));
    // The summary under the card is read against the dark ground.
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.85, 0.85, 0.87));
    backdrop->setPalette(palette);
    auto* layout = new QVBoxLayout(backdrop);
    auto* preview = new RichPreview(localization);
    preview->setText(std::move(readBack));
    layout->addWidget(preview);
    host.put(backdrop);
    host.settle(sinks);
    host.save(rig.folder / "rich-preview.png");
}

} // namespace quillmere::SelfTest
