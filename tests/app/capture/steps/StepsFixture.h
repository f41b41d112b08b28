#pragma once

#include "tests/app/base/AlertAnswer.h"
#include "tests/app/capture/DeliveryFixture.h"

#include "app/capture/StepCapture.h"
#include "app/capture/StepReview.h"
#include "app/kit/BitmapImage.h"
#include "core/support/ImageCodec.h"

#include <QTest>

namespace quillmere::testing {

// Step mode of a capture controller on the simulated desktop.
class StepsTest : public DeliveryTest {
protected:
    StepCapture& steps() const { return controller->steps(); }

    static image::Bytes png(int width, int height, QColor color = QColor(40, 120, 200))
    {
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(color);
        return image::encodePng(toBitmap(image));
    }

    // Step mode on, then that many captures through the delivery.
    void collect(int captures)
    {
        if (!steps().active())
            steps().toggle();
        for (int i = 0; i < captures; ++i)
            deliver(picture(240 + 40 * i, 120));
    }

    // Collects, finishes and waits for the review window's thumbnails.
    StepReview& review(int captures)
    {
        collect(captures);
        steps().toggle();
        StepReview* view = steps().review();
        EXPECT_TRUE(view);
        for (StepRow* row : view->rows())
            EXPECT_TRUE(QTest::qWaitFor([row] { return row->thumbnail()->loaded(); }, 5000));
        return *view;
    }

    std::vector<std::string> captions() const
    {
        std::vector<std::string> all;
        for (const auto& step : steps().draft().steps())
            all.push_back(step.caption);
        return all;
    }

    void waitForExport() const
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !steps().exporting(); }, 20000));
    }
};

} // namespace quillmere::testing
