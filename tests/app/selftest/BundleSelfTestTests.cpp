#include "tests/app/feedback/LoopbackService.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/sim/SimPasteboard.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

#include <csignal>
#include <fstream>

// The built program's own self-test, as a script or CI runs it: a fresh
// home, no display, the lines on standard output and the exit status.
namespace quillmere {
namespace {

namespace fs = std::filesystem;

struct BundleRun {
    int exitCode = -1;
    QString output;
    qint64 milliseconds = 0;

    QStringList lines() const { return output.split('\n', Qt::SkipEmptyParts); }
};

QProcessEnvironment freshUser(const fs::path& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("HOME", QString::fromStdString(home.string()));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const fs::path folder = home / name;
        fs::create_directories(folder);
        environment.insert(name, QString::fromStdString(folder.string()));
    }
    const fs::path runtime = home / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("TMPDIR", QString::fromStdString(home.string()));
    return environment;
}

// Runs the bundle's program, letting this process's events flow meanwhile.
BundleRun runBundle(const QStringList& arguments, const fs::path& home, int timeoutMs,
                    const std::vector<std::pair<QString, QString>>& extraEnvironment = {})
{
    QProcess program;
    QProcessEnvironment environment = freshUser(home);
    for (const auto& [name, value] : extraEnvironment)
        environment.insert(name, value);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(QUILLMERE_BUNDLE_DIR "/Contents/MacOS/Quillmere"), arguments);
    BundleRun run;
    if (!program.waitForStarted(10000))
        return run;
    if (!QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, timeoutMs))
        program.kill();
    program.waitForFinished(5000);
    run.milliseconds = clock.elapsed();
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.output = QString::fromUtf8(program.readAllStandardOutput());
    return run;
}

TEST(BundleSelfTest, AFreshHeadlessRunPassesEveryCheckItHas)
{
    testing::TempDir home;
    testing::TempDir base;
    const fs::path settings = freshUser(home.path()).value("XDG_CONFIG_HOME").toStdString() + "/quillmere";
    {
        UserDefaults defaults("app.quillmere.Quillmere", settings);
        defaults.setBool("monitor.battery", true);
    }
    const fs::path file = settings / "app.quillmere.Quillmere.plist";
    const std::string before = testing::readFile(file);
    // With the live interface flow, as CI runs it; the whole run has five minutes.
    const BundleRun run =
        runBundle({"--self-test", QString::fromStdString(base.path().string()), "--ui"}, home.path(), 300000);
    const QStringList lines = run.lines();
    ASSERT_FALSE(lines.isEmpty());
    const fs::path work = base.path() / "quillmere-self-test";
    EXPECT_EQ(lines.first(), QString::fromStdString("Quillmere self-test → " + work.string()));
    EXPECT_EQ(lines.last(), "ALL CHECKS PASSED") << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(lines.filter(QRegularExpression("^SKIP  ")), QStringList()) << "every feature is built: nothing skips";
    EXPECT_TRUE(lines.contains("PASS  Feedback counts Unicode scalars"));
    EXPECT_TRUE(lines.contains("PASS  turned off, it leaves the menu bar and stops reading"));
    for (const char* line : {"PASS  Return in the overlay takes the last area again", "PASS  every Quillmere window closes"})
        EXPECT_TRUE(lines.contains(line)) << line;
    for (const char* line : {"PASS  undo takes the crop back", "PASS  editors made for other uses leave the choice alone",
                             "PASS  one undo takes the whole redaction back",
                             "PASS  moving the signature to another corner is kept in its preset",
                             "PASS  the editor opens with the automatic watermark on, and one click takes it off"})
        EXPECT_TRUE(lines.contains(line)) << line;
    for (const char* file : {"original.png", "monitor-badge.png", "monitor-panel.png", "screen-1.png", "screen-2.png",
                             "backdrop.png", "spotlight-blur.png", "redacted.png", "rich-preview.png", "welcome.png",
                             "magnifier.png", "Settings.quillmereconfig", "Watermark/corner-light.png", "annotated.png",
                             "ui-editor.png", "ui-editor-backdrop.png"})
        EXPECT_TRUE(fs::exists(work / file) && !fs::is_empty(work / file)) << file;
    for (const char* history : {"StackHistory", "RichHistory", "WatermarkHistory", "History", "History2", "UIHistory"})
        EXPECT_TRUE(fs::exists(work / history / "History.sqlite")) << history;
    EXPECT_EQ(std::distance(fs::directory_iterator(work / "Shots"), fs::directory_iterator()), 2);
    EXPECT_EQ(testing::readFile(file), before) << "the user's settings file ends as it was";
    std::cout << "[ INFO     ] self-test took " << run.milliseconds << " ms\n";
}

TEST(BundleSelfTest, TheFeedbackRunDeliversBothPayloadsToALoopbackService)
{
    testing::TempDir home;
    testing::TempDir base;
    testing::LoopbackService service;
    const QString port = QString::number(service.url().port());
    const BundleRun run = runBundle({"--self-test", QString::fromStdString(base.path().string()), "--feedback-only",
                                     "--feedback-local-port", port},
                                    home.path(), 60000);
    EXPECT_TRUE(run.lines().contains("PASS  Feedback preserves an offline draft and submits both payloads to local Pages"))
        << run.output.toStdString();
    EXPECT_EQ(run.lines().last(), "ALL CHECKS PASSED");
    EXPECT_EQ(run.exitCode, 0);

    ASSERT_EQ(service.received.size(), 2u);
    const QJsonObject full = QJsonDocument::fromJson(service.received[0].body).object();
    const QStringList fullKeys = full.keys();
    EXPECT_EQ(std::set<QString>(fullKeys.begin(), fullKeys.end()),
              (std::set<QString>{"message", "reply_email", "diagnostics"}));
    EXPECT_EQ(full.value("message").toString(), "Local integration check");
    EXPECT_EQ(full.value("diagnostics").toObject().value("language").toString(), "en");
    EXPECT_EQ(QJsonDocument::fromJson(service.received[1].body).object(), (QJsonObject{{"message", "Message alone"}}));
    for (const auto& request : service.received) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api/feedback");
    }
    const fs::path work = base.path() / "quillmere-self-test";
    EXPECT_TRUE(fs::exists(work / "feedback-zh-Hans-failed.png"));
}

TEST(BundleSelfTest, StoppedBySignalItPutsTheSettingsBackAndFails)
{
    testing::TempDir home;
    testing::TempDir base;
    const QProcessEnvironment environment = freshUser(home.path());
    const fs::path settings = environment.value("XDG_CONFIG_HOME").toStdString() + "/quillmere";
    {
        UserDefaults defaults("app.quillmere.Quillmere", settings);
        defaults.setBool("monitor.enabled", false);
        defaults.setBool("monitor.cpu", false);
        defaults.setBool("monitor.battery", true);
    }
    const fs::path file = settings / "app.quillmere.Quillmere.plist";
    const std::string before = testing::readFile(file);
    ASSERT_FALSE(before.empty());

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLMERE_BUNDLE_DIR "/Contents/MacOS/Quillmere"),
                  {"--self-test", QString::fromStdString(base.path().string())});
    QByteArray output;
    // The monitor's settings are changed while its panel is open.
    const bool panelOpen = QTest::qWaitFor([&] {
        output += program.readAllStandardOutput();
        return output.contains("clicking it opens the panel");
    }, 90000);
    ASSERT_TRUE(panelOpen) << output.toStdString();
    program.terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
    output += program.readAllStandardOutput();
    const QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(lines.contains("FAIL  the run finished (stopped by signal 15)")) << output.toStdString();
    EXPECT_TRUE(lines.last().endsWith(" CHECK(S) FAILED"));
    EXPECT_FALSE(lines.contains("PASS  Feedback counts Unicode scalars")) << "nothing ran after the stop";
    EXPECT_EQ(testing::readFile(file), before);
}

// The sample pages, as the developer makes them before the product pictures.
void makeContent(const fs::path& out)
{
    QProcess content;
    content.start(QStringLiteral(QUILLMERE_SHOTS_CONTENT), {QString::fromStdString(out.string())});
    ASSERT_TRUE(content.waitForFinished(60000));
    ASSERT_EQ(content.exitCode(), 0);
}

TEST(BundleSelfTest, TheProductPicturesSkipALanguageWithoutItsPagesAndMakeOnlyThoseAskedFor)
{
    testing::TempDir home;
    testing::TempDir base;
    testing::TempDir out;
    makeContent(out.path());
    fs::remove(out.path() / "content" / "ja" / "work.png");
    const BundleRun run = runBundle({"--self-test", QString::fromStdString(base.path().string()), "--shots",
                                     QString::fromStdString(out.path().string()), "--only", "03,07"},
                                    home.path(), 110000);
    const QStringList lines = run.lines();
    for (const QString folder : {"en-US", "zh-Hans", "de-DE"}) {
        QStringList pictures;
        for (const QString& line : lines)
            if (line.startsWith("PASS  " + folder + "/"))
                pictures << line.section(' ', 2, 2);
        EXPECT_EQ(pictures, (QStringList{folder + "/03.png", folder + "/07.png"})) << run.output.toStdString();
        EXPECT_TRUE(fs::exists(out.path() / folder.toStdString() / "07.png"));
        EXPECT_FALSE(fs::exists(out.path() / folder.toStdString() / "02.png"));
    }
    EXPECT_TRUE(lines.contains("FAIL  ja: pages to open (run content first)")) << run.output.toStdString();
    EXPECT_FALSE(fs::exists(out.path() / "ja"));
    EXPECT_EQ(lines.filter("FAIL  ").size(), 1) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1);
}

TEST(BundleSelfTest, InterruptedWhileStagingTheProductPicturesPutsTheUserBack)
{
    testing::TempDir home;
    testing::TempDir base;
    testing::TempDir out;
    makeContent(out.path());
    QProcessEnvironment environment = freshUser(home.path());
    const fs::path settings = environment.value("XDG_CONFIG_HOME").toStdString() + "/quillmere";
    {
        UserDefaults defaults("app.quillmere.Quillmere", settings);
        defaults.setString("app.language", "de");
        defaults.setBool("capture.sound", true);
        defaults.setBool("capture.save", true);
        defaults.setBool("capture.preview", false);
        defaults.setBool("capture.openEditor", true);
        defaults.setBool("capture.copy", false);
        defaults.setInteger("editor.color", 4);
    }
    const fs::path file = settings / "app.quillmere.Quillmere.plist";
    const std::string before = testing::readFile(file);
    // What the user had copied, where the simulated desktop of a headless run finds it.
    const fs::path pasteboardFile = home.path() / "pasteboard.json";
    {
        desktop::PasteboardItem copied;
        copied.setString(desktop::pasteboardType::string, "the user's own copy");
        copied.setData(desktop::pasteboardType::html, "<b>the user's own copy</b>");
        desktop::SimPasteboard pasteboard;
        pasteboard.mirror(pasteboardFile);
        pasteboard.clearContents();
        pasteboard.writeItems({copied});
    }
    const std::string copied = testing::readFile(pasteboardFile);
    environment.insert("QUILLMERE_SIM_PASTEBOARD", QString::fromStdString(pasteboardFile.string()));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLMERE_BUNDLE_DIR "/Contents/MacOS/Quillmere"),
                  {"--self-test", QString::fromStdString(base.path().string()), "--shots",
                   QString::fromStdString(out.path().string()), "--only", "02,05,06"});
    QByteArray output;
    // By the stitched page the run has switched the language, marked in red,
    // turned the capture switches its way and put the stitched page on the pasteboard.
    const bool stitched = QTest::qWaitFor([&] {
        output += program.readAllStandardOutput();
        return output.contains("en-US/05-result.png") || program.state() == QProcess::NotRunning;
    }, 120000);
    ASSERT_TRUE(stitched && program.state() == QProcess::Running) << output.toStdString();
    EXPECT_NE(testing::readFile(file), before) << "the run works with settings of its own";
    EXPECT_NE(testing::readFile(pasteboardFile), copied) << "the run's captures are on the pasteboard";
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 20000));
    output += program.readAllStandardOutput();
    const QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(lines.contains("FAIL  the run finished (stopped by signal 2)")) << output.toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression("^PASS  (zh-Hans|ja|de-DE)/")).isEmpty()) << "nothing ran after the stop";
    EXPECT_EQ(testing::readFile(file), before) << "German, the capture switches and the editor's colour as the user had them";
    EXPECT_EQ(testing::readFile(pasteboardFile), copied) << "the user's copy is back on the pasteboard";
}

TEST(BundleSelfTest, TheProductPicturesNeedScreenRecordingAndTouchNothingWithout)
{
    testing::TempDir home;
    testing::TempDir base;
    testing::TempDir out;
    const fs::path settings = freshUser(home.path()).value("XDG_CONFIG_HOME").toStdString() + "/quillmere";
    {
        UserDefaults defaults("app.quillmere.Quillmere", settings);
        defaults.setString("app.language", "de");
    }
    const fs::path file = settings / "app.quillmere.Quillmere.plist";
    const std::string before = testing::readFile(file);
    const BundleRun run = runBundle({"--self-test", QString::fromStdString(base.path().string()), "--shots",
                                     QString::fromStdString(out.path().string())},
                                    home.path(), 60000,
                                    {{"QUILLMERE_SIM_PERMISSIONS", "screen-recording=denied,accessibility=denied"}});
    QStringList results = run.lines().filter(QRegularExpression("^(PASS|FAIL)  "));
    EXPECT_EQ(results, QStringList{"FAIL  shots need screen recording permission"}) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(testing::readFile(file), before);
    EXPECT_TRUE(fs::is_empty(out.path()));
}

TEST(BundleSelfTest, TheShelfDemoEndsTheRunAndLeavesTheUsersChoices)
{
    testing::TempDir home;
    testing::TempDir base;
    const fs::path settings = freshUser(home.path()).value("XDG_CONFIG_HOME").toStdString() + "/quillmere";
    {
        UserDefaults defaults("app.quillmere.Quillmere", settings);
        defaults.setString("app.language", "de");
        defaults.setBool("capture.openEditor", true);
        defaults.setBool("history.peek", false);
    }
    const fs::path file = settings / "app.quillmere.Quillmere.plist";
    const std::string before = testing::readFile(file);
    const BundleRun run =
        runBundle({"--self-test", QString::fromStdString(base.path().string()), "--shelf"}, home.path(), 110000);
    const QStringList lines = run.lines();
    // The demo is the run's last flow: its lines run from its first check to the summary.
    const qsizetype first = lines.indexOf("PASS  shelf opens and takes the keyboard");
    ASSERT_GE(first, 0) << run.output.toStdString();
    const QStringList demo = lines.mid(first, lines.size() - first - 1);
    EXPECT_EQ(demo.filter(QRegularExpression("^PASS  ")).size(), 15) << demo.join('\n').toStdString();
    EXPECT_EQ(demo.filter(QRegularExpression("^(FAIL|SKIP)  ")), QStringList());
    for (const char* line : {"PASS  every kind of card is on the shelf (8)", "PASS  captured 13 frames of the shelf",
                             "PASS  Shift-Return annotates the selected image and closes the shelf"})
        EXPECT_TRUE(demo.contains(line)) << line;
    const fs::path work = base.path() / "quillmere-self-test";
    int frames = 0;
    for (const auto& entry : fs::directory_iterator(work))
        frames += entry.path().filename().string().starts_with("shelf-") && entry.path().extension() == ".png";
    EXPECT_EQ(frames, 13);
    EXPECT_TRUE(lines.contains("ALL CHECKS PASSED")) << run.output.toStdString();
    EXPECT_EQ(testing::readFile(file), before) << "German, the editor on and the peek off, as the user had them";
}

void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// The watermark picture run as the demonstration script drives it: its own
// home, a folder to fill, no windows.
struct PictureRunUser {
    testing::TempDir home;
    testing::TempDir base;
    testing::TempDir elsewhere;
    QProcessEnvironment environment = freshUser(home.path());
    fs::path settings = fs::path(environment.value("XDG_CONFIG_HOME").toStdString()) / "quillmere";
    fs::path settingsFile = settings / "app.quillmere.Quillmere.plist";
    fs::path logos = fs::path(environment.value("XDG_DATA_HOME").toStdString()) / "Quillmere" / "Watermarks";
    fs::path out = base.path() / "pictures";

    PictureRunUser()
    {
        {
            UserDefaults defaults("app.quillmere.Quillmere", settings);
            defaults.setBool("watermark.always", false);
            defaults.setBool("capture.sound", true);
            defaults.setString("watermark.name", "Someone Else");
        }
        fs::create_directories(logos);
        writeText(logos / "logo-mine.png", "a logo of the user's");
    }

    QStringList arguments(const fs::path& output) const
    {
        return {"--self-test", QString::fromStdString(base.path().string()), "--watermark-shots",
                QString::fromStdString(output.string()), "--no-windows"};
    }
    std::set<std::string> logoNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(logos))
            names.insert(entry.path().filename().string());
        return names;
    }
};

const std::vector<std::string> kPictureLines = {
    "drew settings-light.png (1120×1440)",      "drew bar-light.png (2360×88)",
    "drew popover-style-light.png (720×500)",   "drew popover-position-light.png (600×300)",
    "drew popover-pattern-light.png (600×340)", "drew settings-dark.png (1120×1440)",
    "drew bar-dark.png (2360×88)",              "drew popover-style-dark.png (720×500)",
    "drew popover-position-dark.png (600×300)", "drew popover-pattern-dark.png (600×340)",
};

TEST(BundleSelfTest, TheWatermarkPictureRunDrawsItsPicturesAndPutsTheUserBack)
{
    PictureRunUser user;
    const std::string before = testing::readFile(user.settingsFile);
    // An old picture of a suite name is replaced; a linked scratch folder
    // loses only the link.
    fs::create_directories(user.out);
    writeText(user.out / "corner-light.png", "an old picture");
    writeText(user.elsewhere.path() / "keep.txt", "not ours");
    fs::create_directory_symlink(user.elsewhere.path(), user.out / "scratch.noindex");

    const BundleRun run = runBundle(user.arguments(user.out), user.home.path(), 110000);
    const QStringList lines = run.lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "ALL CHECKS PASSED") << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    // The suite first, without windows, then the pictures, light before dark.
    const qsizetype skip = lines.indexOf("SKIP  watermark in the editor and on every capture: --no-windows");
    ASSERT_GT(skip, 1) << run.output.toStdString();
    EXPECT_EQ(lines[1], "PASS  the two ready-made presets: a corner signature and an internal-only pattern with date and name");
    EXPECT_TRUE(lines.contains("PASS  a corner mark on a long screenshot is sized by its width (20 px words)"));
    for (std::size_t index = 0; index < kPictureLines.size(); ++index)
        EXPECT_EQ(lines.value(skip + 1 + qsizetype(index)).toStdString(), "PASS  " + kPictureLines[index]);
    EXPECT_TRUE(lines.value(skip + 1 + qsizetype(kPictureLines.size())).startsWith("PASS  every text in the en pictures has its glyphs"));

    for (const char* name : {"corner-light.png", "corner-dark.png", "corner-3x.png", "tiled-light.png", "tiled-dark.png",
                             "long-tiled.png", "long-corner.png", "logo-text-light.png", "logo-text-dark.png",
                             "backdrop-corner.png", "backdrop-tiled.png", "tiled-light.jpg", "settings-light.png",
                             "bar-dark.png", "popover-pattern-dark.png"})
        EXPECT_TRUE(fs::is_regular_file(user.out / name) && !fs::is_empty(user.out / name)) << name;
    EXPECT_EQ(testing::readFile(user.out / "corner-light.png").substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(fs::symlink_status(user.out / "scratch.noindex")));
    EXPECT_EQ(testing::readFile(user.elsewhere.path() / "keep.txt"), "not ours");
    EXPECT_EQ(testing::readFile(user.settingsFile), before) << "the user's settings file ends as it was";
    EXPECT_EQ(user.logoNames(), std::set<std::string>{"logo-mine.png"});
    std::cout << "[ INFO     ] picture run took " << run.milliseconds << " ms\n";

    // Dates and times are fixed: a second run draws the same pixels.
    const fs::path again = user.base.path() / "again";
    ASSERT_EQ(runBundle(user.arguments(again), user.home.path(), 110000).exitCode, 0);
    for (const auto& entry : fs::directory_iterator(user.out))
        if (entry.path().extension() == ".png")
            EXPECT_TRUE(testing::readFile(entry.path()) == testing::readFile(again / entry.path().filename()))
                << entry.path().filename();
}

TEST(BundleSelfTest, AFolderThatCannotBeWrittenFailsEveryPicture)
{
    PictureRunUser user;
    const std::string before = testing::readFile(user.settingsFile);
    // A file where the folder should be: nothing can go below it.
    writeText(user.out, "not a folder");
    const BundleRun run = runBundle(user.arguments(user.out), user.home.path(), 110000);
    const QStringList lines = run.lines();
    for (const std::string& picture : kPictureLines)
        EXPECT_TRUE(lines.contains(QString::fromStdString("FAIL  " + picture))) << picture << "\n" << run.output.toStdString();
    EXPECT_FALSE(lines.filter(QRegularExpression("^PASS  drew ")).size() > 0) << run.output.toStdString();
    EXPECT_TRUE(lines.last().endsWith(" CHECK(S) FAILED"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(testing::readFile(user.settingsFile), before);
    EXPECT_EQ(user.logoNames(), std::set<std::string>{"logo-mine.png"});
}

TEST(BundleSelfTest, InterruptedWhileDrawingThePictureRunPutsTheUserBack)
{
    PictureRunUser user;
    const std::string before = testing::readFile(user.settingsFile);
    QProcess program;
    program.setProcessEnvironment(user.environment);
    program.start(QStringLiteral(QUILLMERE_BUNDLE_DIR "/Contents/MacOS/Quillmere"), user.arguments(user.out));
    QByteArray output;
    // By the first picture the run has put its own watermark settings in place.
    const bool drawing = QTest::qWaitFor([&] {
        output += program.readAllStandardOutput();
        return output.contains("drew settings-light.png");
    }, 90000);
    ASSERT_TRUE(drawing) << output.toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));
    output += program.readAllStandardOutput();
    const QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(lines.contains("FAIL  the run finished (stopped by signal 2)")) << output.toStdString();
    EXPECT_FALSE(lines.contains("PASS  drew popover-pattern-dark.png (600×340)")) << "nothing ran after the stop";
    EXPECT_EQ(testing::readFile(user.settingsFile), before);
    EXPECT_EQ(user.logoNames(), std::set<std::string>{"logo-mine.png"});
    EXPECT_FALSE(fs::exists(user.out / "scratch.noindex"));
}

} // namespace
} // namespace quillmere
