// The settings window: its first show with all six tabs made, one
// keystroke in a snippet field with 500 snippets, to the stored file and
// the expander's new matcher, and
// opening a settings file of 16 MiB to its import window.
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/base/ShortcutCenter.h"
#include "app/clipboard/SnippetExpander.h"
#include "app/settings/ClipboardSettings.h"
#include "app/settings/ConfigPacks.h"
#include "app/settings/SettingsFileRead.h"
#include "app/settings/SettingsView.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsTabs.h"
#include "app/settings/SnippetList.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace quillmere;

// Settings over a private domain in a scratch folder.
struct Setup {
    UserDefaults defaults{"app.quillmere.Quillmere", std::filesystem::path(std::getenv("XDG_CONFIG_HOME"))};
    Localization localization{defaults, *Bundle::open(QUILLMERE_BUNDLE_DIR)};
    Preferences preferences{defaults, localization};
    ShortcutCenter shortcuts{defaults};
    ConfigPacks packs{preferences, defaults};
    SettingsContext context{preferences, localization, defaults, shortcuts, packs, [] {}};
};

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_FirstShowWithAllTabs(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state) {
        auto window = std::make_unique<SettingsWindow>("Quillmere Settings", new SettingsView(setup.context));
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstShowWithAllTabs)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SnippetKeystrokeWith500(benchmark::State& state)
{
    Setup setup;
    Preferences::Snippets snippets;
    for (int index = 0; index < 500; ++index)
        snippets.push_back({Uuid::random(), ";s" + std::to_string(index), "A snippet of some length, number " + std::to_string(index)});
    setup.preferences.setSnippets(snippets);
    // The app's expander follows the list too.
    SnippetExpander expander(setup.preferences);
    ClipboardSettings tab(setup.context);
    tab.resize(560, 480);
    tab.show();
    settle();
    QLineEdit* field = tab.snippets()->rows().at(250).abbreviation;
    field->setFocus();
    int typed = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const QString letter(QChar(u'a' + (typed++ % 26)));
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, letter);
        QCoreApplication::sendEvent(field, &press);
        // The rows follow the stored list on the next turn.
        QCoreApplication::processEvents();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (field->text().size() > 40) {
            state.PauseTiming();
            field->clear();
            state.ResumeTiming();
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] = times[std::size_t(double(times.size() - 1) * 0.95)];
    state.counters["max_ms"] = times.back();
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(setup.defaults.filePath())) / 1024.0;
}
BENCHMARK(BM_SnippetKeystrokeWith500)->Unit(benchmark::kMillisecond);

// The store alone: the list written with one snippet changed, no window.
void BM_SnippetStoreOnlyWith500(benchmark::State& state)
{
    Setup setup;
    Preferences::Snippets snippets;
    for (int index = 0; index < 500; ++index)
        snippets.push_back({Uuid::random(), ";s" + std::to_string(index), "A snippet of some length, number " + std::to_string(index)});
    int typed = 0;
    for (auto _ : state) {
        snippets[250].abbreviation = ";s" + std::to_string(typed++);
        setup.preferences.setSnippets(snippets);
    }
}
BENCHMARK(BM_SnippetStoreOnlyWith500)->Unit(benchmark::kMillisecond);

// A file at the size limit: three presets, each with a logo as large as
// three fit (a PNG signature over random bytes; their text form is a third
// larger, so just under 4 MiB each), and the current settings.
struct LargeFile {
    std::filesystem::path path;
    std::size_t logoBytes = 0;
};

LargeFile largeSettingsFile(ConfigPacks& packs, Preferences& preferences, const std::filesystem::path& folder)
{
    ConfigPack pack = packs.snapshot(false);
    pack.info.name = "Team setup";
    std::mt19937_64 random(16);
    std::vector<Watermark> presets;
    for (int index = 1; index <= 3; ++index) {
        Watermark mark = preferences.watermarkPresets().items().front();
        mark.id = Uuid::random();
        mark.name = "Team mark " + std::to_string(index);
        mark.logo = "logo" + std::to_string(index);
        Bytes logo(ConfigPack::maxLogoBytes);
        for (auto& byte : logo)
            byte = std::uint8_t(random());
        const std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::copy(png.begin(), png.end(), logo.begin());
        pack.logos.emplace(*mark.logo, std::move(logo));
        presets.push_back(std::move(mark));
    }
    pack.watermarks = ConfigPack::Watermarks{presets, presets.front().id, std::nullopt};
    std::string data = pack.data();
    // The logos share what is too much, each losing whole groups of three
    // bytes (four characters of their text form).
    while (data.size() > ConfigPack::maxBytes) {
        const std::size_t cut = ((data.size() - ConfigPack::maxBytes) / 12 + 1) * 3;
        for (auto& [name, logo] : pack.logos)
            logo.resize(logo.size() - cut);
        data = pack.data();
    }
    const auto file = folder / "Team setup.quillmereconfig";
    std::ofstream(file, std::ios::binary).write(data.data(), std::streamsize(data.size()));
    return {file, pack.logos.begin()->second.size()};
}

// Opening a 16 MiB settings file with three logos of almost 4 MiB, to the
// import window shown.
void BM_OpenSixteenMebibyteFile(benchmark::State& state)
{
    Setup setup;
    const auto [file, logoBytes] = largeSettingsFile(setup.packs, setup.preferences, std::filesystem::path(std::getenv("HOME")));
    const auto size = std::filesystem::file_size(file);
    // A refused file would open an alert and wait for an answer.
    try {
        ConfigPack::read(readSettingsFile(file));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (auto _ : state) {
        setup.packs.open(file);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!setup.packs.window()) {
            state.SkipWithError("no import window");
            break;
        }
        setup.packs.window()->close();
        settle();
        state.ResumeTiming();
    }
    state.counters["file_mib"] = double(size) / (1024.0 * 1024.0);
    state.counters["logo_mib"] = double(logoBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenSixteenMebibyteFile)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A scratch home: nothing of the user's is read or written.
    char scratch[] = "/tmp/quillmere-settings-bench-XXXXXX";
    if (!::mkdtemp(scratch))
        return 1;
    const std::filesystem::path root(scratch);
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR", "XDG_RUNTIME_DIR"}) {
        const auto folder = root / name;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ::setenv(name, folder.c_str(), 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
