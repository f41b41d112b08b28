#include "app/selftest/WatermarkShots.h"

#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/editor/WatermarkBar.h"
#include "app/editor/WatermarkLayoutForm.h"
#include "app/editor/WatermarkStyleForm.h"
#include "app/selftest/PictureLook.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/WatermarkKit.h"
#include "app/selftest/WatermarkSuite.h"
#include "app/settings/SettingsForm.h"
#include "app/watermark/WatermarkPreview.h"
#include "app/watermark/WatermarkSettings.h"

#include <QSaveFile>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace quillmere::WatermarkSelfTest {

namespace {

namespace fs = std::filesystem;
using SelfTest::Appearance;

constexpr double kScale = 2;
constexpr const char* kScratch = "scratch.noindex";

// The scratch folder goes on every way out, a stop by signal too; a link
// standing in its place goes itself, never what it points to.
class Scratch {
public:
    explicit Scratch(fs::path folder) : folder_(std::move(folder)) { clear(); }
    ~Scratch() { clear(); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& folder() const { return folder_; }

private:
    void clear() const
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
};

// What every picture of the run shares.
struct Shots {
    const ShotsRig& rig;
    SelfTest::PictureLook look;
    SelfTest::Glyphs glyphs;

    explicit Shots(const ShotsRig& rig) : rig(rig) {}
};

bool writeFile(const fs::path& file, const QByteArray& data)
{
    QSaveFile out(QString::fromStdString(file.string()));
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
}

// Draws the view at the pixel ratio of the screen its window is on and
// writes it as PNG, reporting one line.
void snapshot(Shots& shots, QWidget* view, const fs::path& file)
{
    const std::string name = file.filename().string();
    const QImage picture = view ? view->grab().toImage() : QImage();
    if (picture.isNull()) {
        shots.rig.sinks.check(false, "draw " + name);
        return;
    }
    const SelfTest::Glyphs found = SelfTest::glyphs(*view);
    shots.glyphs.texts += found.texts;
    shots.glyphs.missing.insert(shots.glyphs.missing.end(), found.missing.begin(), found.missing.end());
    const auto png = SelfTest::pngData(picture);
    shots.rig.sinks.check(png && writeFile(file, *png), "drew " + name + " (" + SelfTest::sizeText(picture) + ")");
}

// A window that is never shown, holding one view at its size, centred, on
// the window's background in the appearance given.
class Hosting {
public:
    Hosting(const Shots& shots, Appearance appearance, QSize size)
        : window_(std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint))
    {
        shots.look.dress(*window_, appearance);
        window_->resize(size);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    // Takes the view over, lays it out and lets events flow for 0.3 s.
    QWidget* host(const Shots& shots, QWidget* view)
    {
        view->setParent(window_.get());
        view->setFixedSize(window_->size());
        window_->layout()->addWidget(view);
        window_->ensurePolished();
        window_->layout()->activate();
        shots.rig.sinks.wait(0.3, {});
        return window_.get();
    }

private:
    std::unique_ptr<QWidget> window_;
};

void render(Shots& shots, QWidget* view, Appearance appearance, QSize size, const std::string& name)
{
    Hosting hosting(shots, appearance, size);
    snapshot(shots, hosting.host(shots, view), shots.rig.output / name);
}

std::string file(const char* kind, Appearance appearance)
{
    return std::string(kind) + "-" + SelfTest::label(appearance) + ".png";
}

// The suite's pictures, each replacing a file of its name in the output.
void moveSuitePictures(const fs::path& pictures, const fs::path& output)
{
    std::error_code error;
    for (fs::directory_iterator entry(pictures, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        const fs::path target = output / entry->path().filename();
        fs::remove(target, ignored);
        fs::rename(entry->path(), target, ignored);
    }
}

void configure(Preferences& preferences)
{
    const WatermarkPresets factory = preferences.factoryWatermarks();
    preferences.setWatermarkPresets(factory);
    preferences.setWatermarkAlways(true);
    const auto& items = preferences.watermarkPresets().items();
    preferences.setWatermarkAutoID(items.size() > 1 ? items[1].id : items.front().id);
    preferences.setWatermarkName(QString::fromUtf8(sampleUserName));
}

void settingsPicture(Shots& shots, Appearance appearance)
{
    auto* form = new SettingsForm;
    auto* settings = new WatermarkSettings(*shots.rig.preferences);
    settings->preview()->setMoment(context().date, context().timeZone);
    form->addPart(settings);
    render(shots, form, appearance, QSize(560, 720), file("settings", appearance));
}

void editorPictures(Shots& shots, Appearance appearance, const QImage& sample, const Watermark& first,
                    const Watermark& second)
{
    const auto ignore = [](const QImage&) {};
    AnnotationWindowController editor(sample, kScale, std::nullopt, first, context(),
                                      AnnotationActions{ignore, ignore, ignore, [] {}});
    QWidget* window = editor.window();
    shots.look.use(appearance);
    window->setPalette(SelfTest::palette(appearance));
    window->resize(1180, 760);
    window->show();
    window->raise();
    window->activateWindow();
    shots.rig.sinks.wait(0.8, {});
    snapshot(shots, window, shots.rig.output / file("editor", appearance));
    editor.model().setWatermark(second);
    shots.rig.sinks.wait(0.3, {});
    snapshot(shots, window, shots.rig.output / file("editor-tiled", appearance));
    window->close();
    shots.rig.sinks.wait(0.3, {});
}

void appearancePictures(Shots& shots, Appearance appearance)
{
    Preferences& preferences = *shots.rig.preferences;
    // Before any view exists: some draw their symbols once, when made.
    shots.look.use(appearance);
    settingsPicture(shots, appearance);
    const auto sample = WatermarkPreview::sample(appearance == Appearance::dark);
    const auto& presets = preferences.watermarkPresets().items();
    if (!sample || presets.size() < 2)
        return;
    const Watermark first = presets[0];
    const Watermark second = presets[1];

    AnnotationModel::Setup setup;
    setup.image = *sample;
    setup.scale = kScale;
    setup.watermark = first;
    setup.watermarkContext = context();
    setup.preferences = &preferences;
    const auto model = std::make_shared<AnnotationModel>(std::move(setup));
    const WatermarkUpdate update = [model](const WatermarkChange& change) {
        if (!model->watermark())
            return;
        Watermark changed = *model->watermark();
        change(changed);
        model->setWatermark(changed);
    };

    render(shots, new WatermarkBar(*model, preferences), appearance, QSize(1180, 44), file("bar", appearance));
    render(shots, new WatermarkStyleForm(*model, update, preferences), appearance, QSize(360, 250),
           file("popover-style", appearance));
    render(shots, new WatermarkLayoutForm(*model, update, preferences), appearance, QSize(300, 150),
           file("popover-position", appearance));
    model->setWatermark(second);
    render(shots, new WatermarkLayoutForm(*model, update, preferences), appearance, QSize(300, 170),
           file("popover-pattern", appearance));
    if (shots.rig.windows)
        editorPictures(shots, appearance, *sample, first, second);
}

} // namespace

ShotsRig ShotsRig::shipped(const SelfTest::Sinks& sinks, const fs::path& output, const QStringList& arguments)
{
    return ShotsRig{sinks, output, !arguments.contains(QStringLiteral("--no-windows")), &Preferences::shared()};
}

void shots(const ShotsRig& rig)
{
    std::error_code ignored;
    fs::create_directories(rig.output, ignored);
    SavedSettings saved(*rig.preferences);
    {
        const Scratch scratch(rig.output / kScratch);
        Rig suite = Rig::shipped({rig.sinks, scratch.folder(), {}});
        suite.windows = false;
        suite.preferences = rig.preferences;
        run(suite);
        moveSuitePictures(scratch.folder() / "Watermark", rig.output);
    }

    configure(*rig.preferences);
    Shots shots(rig);
    for (const Appearance appearance : {Appearance::light, Appearance::dark})
        appearancePictures(shots, appearance);
    const std::string language = SelfTest::shownLanguage();
    rig.sinks.check(shots.glyphs.missing.empty(),
                    "every text in the " + language + " pictures has its glyphs (" +
                        std::to_string(shots.glyphs.texts) + " texts" +
                        (shots.glyphs.missing.empty() ? "" : ", not “" + shots.glyphs.missing.front() + "”") + ")");
}

} // namespace quillmere::WatermarkSelfTest
