#include "app/base/Preferences.h"
#include "app/editor/AnnotationCanvas.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/WatermarkKit.h"
#include "app/selftest/WatermarkSuiteRun.h"

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <set>

namespace quillmere::WatermarkSelfTest {

namespace {

// The first editor canvas in the view or below it, depth first.
AnnotationCanvas* findCanvas(QWidget* view)
{
    if (!view)
        return nullptr;
    if (auto* canvas = dynamic_cast<AnnotationCanvas*>(view))
        return canvas;
    for (QObject* child : view->children())
        if (auto* found = findCanvas(qobject_cast<QWidget*>(child)))
            return found;
    return nullptr;
}

} // namespace

void presetsInTheEditor(const Run& run, SavedSettings& saved)
{
    Preferences& preferences = *run.rig.preferences;
    preferences.setWatermarkPresets(preferences.factoryWatermarks());
    WatermarkPresets list = preferences.watermarkPresets();
    if (auto logoPreset = list.add("Logo")) {
        const auto logo = sampleLogo();
        if (const auto name = logo ? run.rig.storeLogo(*logo) : std::nullopt) {
            saved.stored(*name);
            logoPreset->logo = *name;
            logoPreset->style = Watermark::Style::corner;
            logoPreset->position = Watermark::Position::topLeft;
            list.update(*logoPreset);
        }
    }
    preferences.setWatermarkPresets(list);
    const std::vector<Watermark> presets = list.items();
    const Watermark first = presets.front();

    const auto ignore = [](const QImage&) {};
    AnnotationWindowController editor(run.light, kScale, std::nullopt, first, context(),
                                      AnnotationActions{ignore, ignore, ignore, [] {}});
    QWidget* window = editor.window();
    window->show();
    window->raise();
    window->activateWindow();
    pause(run, 0.6);
    AnnotationCanvas* canvas = findCanvas(window);
    if (!canvas) {
        check(run, false, "find the editor's canvas");
        window->close();
        return;
    }

    AnnotationModel& model = editor.model();
    std::vector<double> display;
    std::vector<double> drawing;
    std::vector<QImage> pictures;
    for (int round = 0; round < 4; ++round) {
        for (const Watermark& preset : presets) {
            model.setWatermark(preset);
            const auto start = std::chrono::steady_clock::now();
            canvas->repaint();
            display.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            drawing.push_back(canvas->lastWatermarkDrawTime());
            if (round == 0)
                if (const auto picture = model.result(true))
                    pictures.push_back(*picture);
        }
    }

    std::set<QByteArray> distinct;
    for (const QImage& picture : pictures)
        distinct.insert(SelfTest::pngData(picture).value_or(QByteArray()));
    check(run, pictures.size() == presets.size() && distinct.size() == presets.size(),
          "each of " + std::to_string(presets.size()) + " presets gives a different picture");

    // A canvas that never drew the watermark would pass at 0 ms: every counted time must be real.
    const std::vector<double> counted(drawing.begin() + static_cast<long>(presets.size()), drawing.end());
    const double slowest = counted.empty() ? 0 : *std::max_element(counted.begin(), counted.end());
    const bool allDrawn = !counted.empty() && std::all_of(counted.begin(), counted.end(), [](double t) { return t > 0; });
    check(run, allDrawn && slowest < 0.016,
          format("switching presets: the watermark draws in at most %.1f ms (a frame is 16 ms)", slowest * 1000));
    const double slowestDisplay =
        *std::max_element(display.begin() + static_cast<long>(presets.size()), display.end());
    std::vector<double> sorted = display;
    std::sort(sorted.begin(), sorted.end());
    run.rig.sinks.info(format("whole editor redraw while switching presets: at most %.1f ms, median %.1f ms",
                              slowestDisplay * 1000, sorted[sorted.size() / 2] * 1000));

    model.setWatermark(first);
    const auto on = model.result(true);
    model.setWatermark(std::nullopt);
    const auto off = model.result(true);
    check(run, on && changed(run.light, *on) > 0 && off && changed(run.light, *off) == 0,
          "turning the watermark off in the editor gives the screenshot back without it");

    model.setWatermark(first);
    model.placeWatermark(Watermark::Position::topLeft, Vector{0, 0});
    const auto& stored = preferences.watermarkPresets().items();
    const auto moved = std::find_if(stored.begin(), stored.end(), [&first](const Watermark& w) { return w.id == first.id; });
    check(run, moved != stored.end() && moved->position == Watermark::Position::topLeft,
          "moving the signature to another corner is kept in its preset");

    window->close();
    pause(run, 0.3);
}

} // namespace quillmere::WatermarkSelfTest
