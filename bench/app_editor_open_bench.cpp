// Opening the editor on a 2880×1800 screenshot at scale 2, from the
// controller's construction to the window's first paint: the first opening
// of the process (fonts, styles and the first window cold) and a later one.
// The first opening is once per process: run the program several times.
#include "AppBenchSupport.h"

#include "app/editor/AnnotationEditorView.h"
#include "app/editor/AnnotationWindowController.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace quillmere;

struct Painted : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

const QImage& screenshot()
{
    static const QImage picture = QImage::fromData(bench::screenshotPng(1));
    return picture;
}

// Milliseconds from nothing to the editor's first paint.
double openOnce()
{
    const QImage& picture = screenshot();
    QElapsedTimer clock;
    clock.start();
    auto controller = std::make_unique<AnnotationWindowController>(picture, 2, std::nullopt, std::nullopt,
                                                                   WatermarkContext{}, AnnotationActions{});
    Painted painted;
    QWidget* view = controller->view();
    view->installEventFilter(&painted);
    controller->window()->show();
    while (!painted.seen && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The paint that was seen is over once the loop turns again.
    QCoreApplication::processEvents();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    view->removeEventFilter(&painted);
    controller->window()->close();
    controller.reset();
    QCoreApplication::processEvents();
    return painted.seen ? ms : -1;
}

// The first run of a process opens the editor cold; the later ones warm.
void BM_Open(benchmark::State& state)
{
    for (auto _ : state) {
        const double ms = openOnce();
        if (ms < 0) {
            state.SkipWithError("the editor never painted");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_Open)->Name("BM_FirstOpen")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Name("BM_LaterOpen")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A 1440×900 screen at twice its points, as a Retina capture has.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        const std::string platform = std::string("offscreen:configfile=") + QUILLMERE_BUNDLE_DIR
            + "/Contents/Resources/offscreen-screens.json";
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
    return bench::runHeadless(argc, argv, "editor-open");
}
