#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <fstream>

// The demonstration script, driven with a stand-in for the program that
// tells what it was given: a language, a home of its own, a folder to fill.
namespace quillmere {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStandIn = R"sh(#!/usr/bin/env bash
set -eu
[ "$1" = --self-test ] && [ "$3" = --watermark-shots ]
out=$4
mkdir -p "$out"
language=$(sed -n 's:.*<string>\(.*\)</string>.*:\1:p' "$XDG_CONFIG_HOME/quillmere/app.quillmere.Quillmere.plist")
echo "$language $HOME $(ls "$XDG_CONFIG_HOME/quillmere")" >"$out/seen.txt"
cp "$PICTURE" "$out/settings-light.png"
[ "$language" = de ] || cp "$PICTURE" "$out/bar-dark.png"
echo "PASS  drew settings-light.png (30×20)"
[ "$language" != ja ]
)sh";

struct ScriptRun {
    int exitCode = -1;
    std::string output;
};

ScriptRun runScript(const fs::path& build, const fs::path& out, const fs::path& picture)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BUILD_DIR", QString::fromStdString(build.string()));
    environment.insert("PICTURE", QString::fromStdString(picture.string()));
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", {QStringLiteral(QUILLMERE_SOURCE_DIR "/scripts/demo-pictures.sh"), QString::fromStdString(out.string())});
    ScriptRun run;
    if (!script.waitForFinished(60000))
        return run;
    run.exitCode = script.exitCode();
    run.output = script.readAll().toStdString();
    return run;
}

TEST(DemoPicturesScript, RunsEveryLanguageInAHomeOfItsOwnAndIndexesThePictures)
{
    testing::TempDir work;
    const fs::path program = work.path() / "build" / "Quillmere.app" / "Contents" / "MacOS" / "Quillmere";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << kStandIn;
    fs::permissions(program, fs::perms::owner_all);
    const fs::path picture = work.path() / "picture.png";
    QImage(30, 20, QImage::Format_RGB32).save(QString::fromStdString(picture.string()));
    const fs::path out = work.path() / "out";

    const ScriptRun run = runScript(work.path() / "build", out, picture);
    EXPECT_EQ(run.exitCode, 1) << "the Japanese run failed\n" << run.output;
    for (const char* language : {"en", "zh-Hans", "ja", "de"}) {
        std::istringstream seen(testing::readFile(out / language / "seen.txt"));
        std::string shown, home, settings;
        seen >> shown >> home >> settings;
        EXPECT_EQ(shown, language);
        EXPECT_EQ(settings, "app.quillmere.Quillmere.plist") << "the settings hold the language alone";
        EXPECT_NE(home, qEnvironmentVariable("HOME").toStdString());
        EXPECT_FALSE(home.empty() || fs::exists(home)) << "the throwaway home is gone: " << home;
        EXPECT_TRUE(run.output.find(std::string("[") + language + "] PASS  drew settings-light.png") != std::string::npos)
            << run.output;
    }

    const std::string index = testing::readFile(out / "index.html");
    EXPECT_NE(index.find("<th>en</th><th>zh-Hans</th><th>ja</th><th>de</th>"), std::string::npos) << index;
    EXPECT_NE(index.find("<td>settings-light.png</td><td><a href=\"en/settings-light.png\">"), std::string::npos) << index;
    EXPECT_NE(index.find("<div class=\"size\">30×20</div>"), std::string::npos);
    // A picture one language lacks shows as missing there, not as nothing.
    const std::size_t bar = index.find("<td>bar-dark.png</td>");
    ASSERT_NE(bar, std::string::npos);
    const std::string barRow = index.substr(bar, index.find("</tr>", bar) - bar);
    EXPECT_NE(barRow.find("ja/bar-dark.png"), std::string::npos);
    EXPECT_NE(barRow.find("<td class=\"missing\">missing</td>"), std::string::npos) << barRow;
    EXPECT_EQ(index.find("seen.txt"), std::string::npos) << "only pictures are listed";
}

TEST(DemoPicturesScript, WithoutAnOutputFolderItSaysHowToCallIt)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", {QStringLiteral(QUILLMERE_SOURCE_DIR "/scripts/demo-pictures.sh")});
    ASSERT_TRUE(script.waitForFinished(10000));
    EXPECT_EQ(script.exitCode(), 2);
    EXPECT_TRUE(script.readAll().startsWith("usage: "));
}

} // namespace
} // namespace quillmere
