#pragma once

#include "ScrollPictures.h"

#include "app/base/Timers.h"
#include "app/capture/CaptureController.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "app/scrolling/ScrollingCaptureStarter.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <vector>

namespace quillmere::testing {

using desktop::SimDesktop;

// The simulated desktop with a capture controller whose scrolling captures
// wait on a clock the test moves; deliveries are kept.
class ScrollingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimDesktop::shared().reset();
        controller.setFinishImage([this](QImage picture, CaptureContext) { delivered.push_back(std::move(picture)); });
    }
    void TearDown() override
    {
        if (ScrollingCaptureSession* session = starter.session())
            session->finish(false);
        settle();
        if (FloatingPanel* toast = Toast::current())
            toast->orderOut();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static desktop::Screen primary() { return desktop::screens::all().front(); }

    // A window of another application showing the page through a viewport
    // of the page's frame height, at the primary screen's scale.
    std::uint32_t showPage(const ScrollTestPage& page, desktop::Point origin, double wheelSpeed = 1)
    {
        const QImage whole = pictureOf(page.full());
        desktop::SimScrollingContent scrolling;
        scrolling.header = whole.copy(0, 0, page.width, page.header);
        scrolling.page = whole.copy(0, page.header, page.width, page.content);
        scrolling.footer = whole.copy(0, page.header + page.content, page.width, page.footer);
        scrolling.wheelSpeed = wheelSpeed;
        desktop::SimWindow window;
        window.ownerPid = SimDesktop::shared().frontPid();
        window.frame = {origin, {page.width / 2.0, page.frameHeight / 2.0}};
        window.scrolling = std::move(scrolling);
        pageFrame = window.frame;
        return server().addWindow(std::move(window));
    }

    // Starts on the page window's area, as the scrolling action does.
    ScrollingCaptureSession* start()
    {
        controller.startScrolling(primary(), makeRect(pageFrame.minX(), pageFrame.minY(), pageFrame.size.width,
            pageFrame.size.height));
        return starter.session();
    }

    static desktop::SimWindowServer& server() { return SimDesktop::shared().windowServer(); }

    static std::vector<double> postedDistances()
    {
        std::vector<double> distances;
        for (const auto& scroll : SimDesktop::shared().postedScrolls)
            distances.push_back(scroll.pixels);
        return distances;
    }

    static QString toastText()
    {
        FloatingPanel* panel = Toast::current();
        return panel && panel->isVisible() ? panel->findChild<QLabel*>("message")->text() : QString();
    }

    ManualTimers timers;
    CaptureController controller;
    ScrollingCaptureStarter& starter = ScrollingCaptureStarter::install(controller, timers);
    std::vector<QImage> delivered;
    desktop::Rect pageFrame;
};

} // namespace quillmere::testing
