#pragma once

#include "SelectionTestSupport.h"

#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/TextCapture.h"
#include "app/clipboard/ClipboardService.h"
#include "app/imaging/Redactor.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "core/history/ClipRules.h"
#include "core/history/ClipStore.h"
#include "tests/app/base/ShellFixture.h"

#include <QLabel>
#include <QPainter>

#include <filesystem>
#include <fstream>
#include <memory>

namespace quillmere::testing {

// A capture controller over a real history and private settings, with the
// shutter off and nothing hidden, on the simulated desktop.
class DeliveryTest : public OverlayTest {
public:
    static QImage picture(int width = 240, int height = 120)
    {
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(QColor(30, 90, 200));
        QPainter(&image).fillRect(10, 10, 40, 30, Qt::yellow);
        return image;
    }

    // A picture of lines of dark text on white, as a screen shows them.
    static QImage text(const QStringList& lines, int pixels = 28, int width = 900)
    {
        QImage image(width, 40 + int(lines.size()) * pixels * 2, QImage::Format_RGBA8888);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        painter.setFont(font);
        painter.setPen(QColor(20, 20, 20));
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(24, 20 + pixels * 1.5 + i * pixels * 2), lines[i]);
        return image;
    }

protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        SimDesktop::shared().pasteboard().clearContents();
        preferences.setCaptureSound(false);
        preferences.setAutoRedact(false);
        preferences.setCaptureFolder(folder.path() / "Captures");
        clipboard = std::make_unique<ClipboardService>(std::make_unique<ClipStore>(historyFolder.path()), preferences);
        // Recognition of recorded pictures is not what these tests look at.
        clipboard->setPictureReading({[] { return false; }, [](const Bitmap&) { return std::optional<std::string>(); },
                                      [](const Bitmap&) { return std::vector<std::string>(); }});
        controller = std::make_unique<CaptureController>(clipboard.get(), &preferences);
    }

    void TearDown() override
    {
        if (FloatingPanel* panel = Toast::current())
            panel->orderOut();
    }

    // Lets the worker threads and the main-thread steps after them run out.
    void settle()
    {
        for (int round = 0; round < 4; ++round) {
            controller->delivery().waitForTesting();
            controller->textCapture().waitForTesting();
            clipboard->waitForRecognition();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        }
    }

    static QString toastText()
    {
        FloatingPanel* panel = Toast::current();
        return panel && panel->isVisible() ? panel->findChild<QLabel*>("message")->text() : QString();
    }

    Screen screen() const { return screens::all().front(); }

    void deliver(const QImage& image)
    {
        controller->delivery().finishImage(image, CaptureContext{screen(), std::nullopt});
        settle();
    }

    // A watermark over the whole picture, fully opaque.
    static Watermark tiledWatermark()
    {
        Watermark watermark;
        watermark.text = "CONFIDENTIAL";
        watermark.style = Watermark::Style::tiled;
        watermark.opacity = 1;
        return watermark;
    }

    // Every capture from now on carries this watermark.
    void alwaysWatermark(const Watermark& watermark)
    {
        preferences.setWatermarkPresets(WatermarkPresets({watermark}, watermark.id));
        preferences.setWatermarkAutoID(watermark.id);
        preferences.setWatermarkAlways(true);
    }

    // Once the changes asked for are stored.
    std::vector<ClipItem> history()
    {
        clipboard->finishWrites();
        return clipboard->store().items(ClipFilter::all, "", 100);
    }

    std::vector<std::filesystem::path> saved() const
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(folder.path() / "Captures"))
            for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "Captures"))
                files.push_back(entry.path());
        return files;
    }

    static desktop::Pasteboard& board() { return SimDesktop::shared().pasteboard(); }

    TempDir folder;
    TempDir historyFolder;
    ShellFixture shell;
    Preferences& preferences = shell.start();
    std::unique_ptr<ClipboardService> clipboard;
    std::unique_ptr<CaptureController> controller;
};

} // namespace quillmere::testing
