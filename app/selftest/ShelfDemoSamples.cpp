#include "app/selftest/ShelfDemo.h"

#include "app/kit/ShelfPanel.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/shelf/ShelfController.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/VirtualKeys.h"

#include <QColor>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <chrono>
#include <string>

namespace quillmere::SelfTest::ShelfDemo {

namespace {

struct Sample {
    ClipKind kind;
    std::string text;
    const char* app;
    double offset;
};

double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<Sample> samples()
{
    const std::string home = QDir::homePath().toStdString();
    return {
        {ClipKind::text, "Remember: demo the shelf to the team on Friday", "com.apple.Notes", -259200},
        {ClipKind::files,
         home + "/Desktop\n/Applications/Safari.app\n/System/Library/CoreServices/Finder.app", "com.apple.finder",
         -7200},
        {ClipKind::text, "support@example.com", "com.apple.mail", -3600},
        {ClipKind::link, "https://github.com/quillmere/quillmere-app/pulls", "com.apple.Safari", -1800},
        {ClipKind::image, "", "com.apple.Preview", -900},
        {ClipKind::text, "#FF5E3A", "com.figma.Desktop", -600},
        {ClipKind::text,
         "func paste(_ item: ClipItem) {\n    let look = ClipLook.of(item) // pick a face\n"
         "    state.burst = (Date(), look.accent)\n    return animate(0.26, spring: true)\n}",
         "com.apple.dt.Xcode", -120},
        {ClipKind::text,
         "The shelf pours out of the notch.\nCards land on an arc, the chosen one glows, and pasting sends it flying.",
         "com.apple.TextEdit", -30},
    };
}

} // namespace

void fill(ClipStore& store, const std::filesystem::path&)
{
    const double now = secondsNow();
    const std::optional<QByteArray> picture = sampleImage();
    bool first = true;
    for (const Sample& sample : samples()) {
        const bool pinned = std::exchange(first, false);
        std::optional<ClipStore::Bytes> image;
        if (sample.kind == ClipKind::image) {
            if (!picture)
                continue;
            image = ClipStore::Bytes(picture->begin(), picture->end());
        }
        const auto hash = image ? ClipStore::hash(sample.kind, *image) : ClipStore::hash(sample.kind, sample.text);
        try {
            const ClipItem added =
                store.add(sample.kind, sample.text, std::nullopt, image, hash, sample.app, std::nullopt, now + sample.offset);
            if (pinned)
                store.setPinned(added.id, true);
            if (image)
                store.setRecognizedText(added.id, "Revenue grew 38% this quarter");
        } catch (const std::exception&) {
            // A refused sample is simply not on the shelf; the count check says so.
        }
    }
}

std::optional<QByteArray> sampleImage()
{
    constexpr int width = 900;
    constexpr int height = 560;
    constexpr std::array<int, 7> heights{120, 180, 150, 240, 290, 260, 380};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn from the bottom-left corner, y up, as the picture is described.
    painter.translate(0, height);
    painter.scale(1, -1);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width, height));
    gradient.setColorAt(0, QColor::fromRgbF(0.10f, 0.12f, 0.22f));
    gradient.setColorAt(1, QColor::fromRgbF(0.28f, 0.12f, 0.36f));
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(QRectF(0, 0, width, height), gradient);
    painter.setPen(Qt::NoPen);
    for (int bar = 0; bar < int(heights.size()); ++bar) {
        QPainterPath path;
        path.addRoundedRect(QRectF(80 + 110 * bar, 80, 70, heights[bar]), 12, 12);
        painter.fillPath(path, QColor::fromHsvF(float(0.52 + 0.05 * bar), 0.7f, 1.0f));
    }
    painter.end();
    return pngData(image);
}

desktop::KeyEvent keyEvent(int keyCode, desktop::ModifierFlags modifiers)
{
    namespace keycode = desktop::keycode;
    std::string characters;
    if (keyCode == keycode::returnKey)
        characters = "\r";
    else if (keyCode == keycode::deleteKey)
        characters = "\b";
    // The arrows type nothing: X gives them no text.
    desktop::KeyEvent event = desktop::makeKeyEvent(keyCode, modifiers);
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    return event;
}

void key(ShelfController& shelf, int keyCode, desktop::ModifierFlags modifiers)
{
    desktop::events::postKeyToWindow(keyEvent(keyCode, modifiers), &shelf.panel());
}

} // namespace quillmere::SelfTest::ShelfDemo
