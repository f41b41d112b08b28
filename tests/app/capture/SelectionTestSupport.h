#pragma once

#include "app/capture/ScreenCapturer.h"
#include "app/capture/SelectionSession.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include "platform/desktop/VirtualKeys.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace quillmere::testing {

// The desktop names the capture tests use, beside the core's Rect and Point.
using desktop::FrameSource;
using desktop::ModifierFlags;
using desktop::Screen;
using desktop::ScreenCaptureError;
using desktop::SimApplication;
using desktop::SimDesktop;
using desktop::SimWindow;
using desktop::SimWindowServer;
using desktop::WindowInfo;
namespace keycode = desktop::keycode;
namespace modifier = desktop::modifier;
namespace screens = desktop::screens;

// The simulated desktop as every overlay test starts: the pointer in the
// middle of the primary screen.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimDesktop::shared().reset();
        SimDesktop::shared().movePointer({700, 450});
    }
};

// A session over the simulated screens that records what it delivers.
struct SessionProbe {
    std::unique_ptr<SelectionSession> session;
    std::vector<Selection> delivered;

    static std::unique_ptr<SessionProbe> make(SelectionMode mode, std::vector<desktop::WindowInfo> targets = {},
        std::optional<LastArea> lastArea = std::nullopt, bool allowsWindows = true)
    {
        auto probe = std::make_unique<SessionProbe>();
        SessionProbe* raw = probe.get();
        probe->session = std::make_unique<SelectionSession>(screenCapturer::capture(desktop::screens::all()), targets, mode,
            allowsWindows, QStringLiteral("Drag to capture an area"), lastArea,
            [raw](Selection selection) { raw->delivered.push_back(std::move(selection)); });
        return probe;
    }

    SelectionView& view(std::size_t index = 0) const { return *session->viewsForTesting().at(index); }

    // Lets the deferred completion run.
    void settle() const
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace quillmere::testing
