#include "app/selftest/PinSuite.h"

#include "app/base/L.h"
#include "app/capture/PinView.h"
#include "app/capture/PinnedImage.h"
#include "app/kit/FloatingPanel.h"
#include "app/selftest/QrPage.h"
#include "app/selftest/ResultText.h"

#include <QAction>
#include <QMenu>
#include <QUrl>

#include <chrono>
#include <cstdio>

namespace quillmere::SelfTest {

namespace {

bool offers(PinnedImage& pin, const QString& title)
{
    const std::unique_ptr<QMenu> menu = pin.menu();
    for (const QAction* action : menu->actions())
        if (action->text() == title)
            return true;
    return false;
}

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

void codeOnAPin(const PinRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const auto page = rig.makePage();
    if (!page) {
        sinks.check(false, "make a QR code");
        return;
    }
    const std::unique_ptr<PinnedImage> pin = rig.makePin(*page, 1);
    const auto start = std::chrono::steady_clock::now();
    sinks.wait(45, [&pin] { return pin->codes().has_value(); });
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.2fs",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!pin->codes()) {
        sinks.check(false, std::string("a QR code on a pin is read (not finished after ") + elapsed + ")");
    } else {
        std::vector<std::string> texts;
        for (const CodeReader::Code& code : *pin->codes())
            texts.push_back(code.text);
        const auto& codes = *pin->codes();
        sinks.check(!codes.empty() && codes.front().url() == std::optional<std::string>(sampleLink),
                    "a QR code on a pin is read (" + quotedList(texts) + ", " + elapsed + ")");
    }
    sinks.check(offers(*pin, L("Open %@", QUrl(QString::fromUtf8(sampleLink)).host())),
                "and its link can be opened from the pin's menu");
    pin->close();
}

} // namespace

PinRig PinRig::shipped(const SuiteContext& context)
{
    PinRig rig;
    rig.sinks = context.sinks;
    rig.picture = context.picture;
    rig.makePin = [](const QImage& picture, double scale) { return std::make_unique<PinnedImage>(picture, scale); };
    rig.makePage = &qrPage;
    return rig;
}

void pinLiveText(const PinRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const std::unique_ptr<PinnedImage> pin = rig.makePin(rig.picture, 2);
    // The pin's own view selects and copies the recognised words.
    sinks.check(pin->view().window() == &pin->panel(), "a pin carries Live Text over its picture");
    sinks.wait(15, [&pin] { return pin->analysis().has_value(); });
    const std::string words = pin->analysis() ? trimmed(pin->analysis()->transcript()) : std::string();
    sinks.check(QString::fromStdString(words).contains(QStringLiteral("invoice total"), Qt::CaseInsensitive),
                "its words are recognized to select and copy (" + words + ")");
    sinks.check(offers(*pin, L("Copy All Text")), "the pin's menu offers Copy All Text");

    codeOnAPin(rig);

    pin->setClickThrough(true);
    sinks.check(pin->panel().ignoresMouseEvents() && pin->panel().windowOpacity() < 0.95,
                "a click-through pin lets clicks pass and fades");
    sinks.check(offers(*pin, L("Stop Clicking Through")), "its menu turns click-through off");
    pin->setClickThrough(false);
    sinks.check(!pin->panel().ignoresMouseEvents(), "turned off, the pin takes clicks again");
    pin->close();
}

} // namespace quillmere::SelfTest
