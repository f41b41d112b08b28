// Installing as a user meets it: the install rules staged in a folder of
// their own (DESTDIR), the desktop entry checked with desktop-file-validate,
// the installed programs started, and the Debian package made from the same
// rules.
#include "app/settings/MCPSettings.h"
#include "platform/foundation/Bundle.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <set>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = QUILLMERE_BUILD_DIR;
const fs::path kSource = QUILLMERE_SOURCE_DIR;
// Where a package (prefix /usr) puts the bundle; the README names this path.
const fs::path kBundle = "/usr/lib/quillmere/Quillmere.app";

struct Finished {
    int status = -1;
    QString output;
};

Finished run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs))
        return {-1, "did not finish: " + QString::fromUtf8(process.readAll())};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

// Every file under a folder, as paths relative to it.
std::set<std::string> filesUnder(const fs::path& root)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), root).string());
    return files;
}

bool isExecutable(const fs::path& path)
{
    return fs::is_regular_file(path) && (fs::status(path).permissions() & fs::perms::others_exec) != fs::perms::none;
}

// What installing lays down, relative to the staging folder.
std::set<std::string> expectedFiles()
{
    std::set<std::string> expected{
        "usr/lib/quillmere/Quillmere.app/Contents/Info.plist",
        "usr/lib/quillmere/Quillmere.app/Contents/MacOS/Quillmere",
        "usr/lib/quillmere/Quillmere.app/Contents/MacOS/quillmere-mcp",
        "usr/lib/quillmere/Quillmere.app/Contents/Resources/offscreen-screens.json",
        "usr/share/applications/quillmere.desktop",
        "usr/share/icons/hicolor/scalable/apps/quillmere.svg",
        "usr/share/mime/packages/quillmere-config.xml",
        "usr/share/mime/packages/quillmere-screenshot.xml",
    };
    // The language tables and the icon, as the source has them.
    for (const std::string& resource : filesUnder(kSource / "resources/bundle"))
        expected.insert("usr/lib/quillmere/Quillmere.app/Contents/Resources/" + resource);
    return expected;
}

// The build installed as a package would be, into a staging folder.
class Install : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DESTDIR", QString::fromStdString(staging.path().string()));
        const Finished install = run(QUILLMERE_CMAKE,
            {"--install", QString::fromStdString(kBuild.string()), "--prefix", "/usr", "--strip"}, environment);
        ASSERT_EQ(install.status, 0) << install.output.toStdString();
    }

    fs::path staged(const fs::path& installed) const { return staging.path() / installed.relative_path(); }

    testing::TempDir staging;
};

TEST_F(Install, LaysTheBundleTheMenuEntryTheTypesAndTheIconAndNothingElse)
{
    // A staged install leaves the desktop's type database to the package
    // manager: no cache of its own that would replace the system's.
    EXPECT_EQ(filesUnder(staging.path()), expectedFiles());
    for (const char* program : {"Quillmere", "quillmere-mcp"})
        EXPECT_TRUE(isExecutable(staged(kBundle / "Contents/MacOS" / program))) << program;

    const fs::path entry = staged("/usr/share/applications/quillmere.desktop");
    ASSERT_FALSE(QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        << "desktop-file-validate is missing (scripts/setup.sh installs it)";
    const Finished validation = run("desktop-file-validate", {QString::fromStdString(entry.string())});
    EXPECT_EQ(validation.status, 0) << validation.output.toStdString();
    EXPECT_EQ(validation.output, "") << "no warnings either";
    const std::string text = testing::readFile(entry);
    EXPECT_NE(text.find("\nExec=" + (kBundle / "Contents/MacOS/Quillmere").string() + " %F\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=quillmere\n"), std::string::npos) << text;

    // The AI settings show the server of the bundle that runs: installed,
    // that is the installed program.
    const auto bundle = Bundle::containingExecutable(staged(kBundle / "Contents/MacOS/Quillmere"));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(MCPSettings::serverPath(*bundle), staged(kBundle / "Contents/MacOS/quillmere-mcp").string());
}

TEST(InstallEntry, QuotesAPrefixWithSpacesAndRefusesOneItCannotName)
{
    struct Case {
        std::string prefix;
        std::string exec; // empty: refused
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/opt/My Apps", "Exec=\"/opt/My Apps/lib/quillmere/Quillmere.app/Contents/MacOS/Quillmere\" %F"},
             {"/opt/100%", "Exec=/opt/100%%/lib/quillmere/Quillmere.app/Contents/MacOS/Quillmere %F"},
             {"/opt/$HOME", ""},
         }) {
        SCOPED_TRACE(c.prefix);
        testing::TempDir destination;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DESTDIR", QString::fromStdString(destination.path().string()));
        const Finished entry = run(QUILLMERE_CMAKE,
            {"-DCMAKE_INSTALL_PREFIX=" + QString::fromStdString(c.prefix),
                "-DQUILLMERE_INSTALL_BUNDLE=lib/quillmere/Quillmere.app/Contents",
                "-DQUILLMERE_ENTRY_TEMPLATE=" + QString::fromStdString((kSource / "resources/linux/quillmere.desktop.in").string()),
                "-P", QString::fromStdString((kSource / "resources/linux/InstallEntry.cmake").string())},
            environment);
        const fs::path written = destination.path() / fs::path(c.prefix).relative_path() / "share/applications/quillmere.desktop";
        if (c.exec.empty()) {
            EXPECT_NE(entry.status, 0);
            EXPECT_FALSE(fs::exists(written));
            continue;
        }
        ASSERT_EQ(entry.status, 0) << entry.output.toStdString();
        EXPECT_NE(testing::readFile(written).find("\n" + c.exec + "\n"), std::string::npos) << testing::readFile(written);
        const Finished validation = run("desktop-file-validate", {QString::fromStdString(written.string())});
        EXPECT_EQ(validation.status, 0) << validation.output.toStdString();
    }
}

TEST_F(Install, TheInstalledProgramsStart)
{
    // The programs find their bundle where they were installed: the app its
    // simulated screens and tables (headless, as without a display), the
    // server the app's identity.
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    const fs::path data = qEnvironmentVariable("XDG_DATA_HOME").toStdString();
    const fs::path runtime = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();

    QProcess server;
    server.setProcessEnvironment(environment);
    server.start(QString::fromStdString(staged(kBundle / "Contents/MacOS/quillmere-mcp").string()), {});
    ASSERT_TRUE(server.waitForStarted(5000));
    server.write(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})" "\n");
    server.closeWriteChannel();
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
    const auto reply = nlohmann::json::parse(server.readAllStandardOutput().toStdString(), nullptr, false);
    ASSERT_FALSE(reply.is_discarded());
    EXPECT_EQ(reply["id"], 1);
    EXPECT_EQ(reply["result"]["serverInfo"]["name"], "quillmere-mcp");
    EXPECT_EQ(reply["result"]["protocolVersion"], "2025-06-18");

    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QString::fromStdString(staged(kBundle / "Contents/MacOS/Quillmere").string()), {});
    ASSERT_TRUE(app.waitForStarted(5000));
    // Started: it holds the one-copy lock and has opened its history.
    const bool launched = QTest::qWaitFor([&] {
        return fs::exists(data / "Quillmere/History.sqlite") && fs::exists(runtime / "app.quillmere.Quillmere.socket");
    }, 15000);
    EXPECT_TRUE(launched) << app.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
}

TEST_F(Install, TheInstalledSelfTestPassesEveryCheckHeadless)
{
    // As a user would try the installed copy: a home of its own, no
    // display. The run finds its tables, faces and sample pages beside the
    // installed program, and leaves that home's data folder as it found it.
    testing::TempDir home;
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    environment.insert("HOME", QString::fromStdString(home.path().string()));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const fs::path folder = home.path() / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        environment.insert(name, QString::fromStdString(folder.string()));
    }
    environment.insert("TMPDIR", QString::fromStdString(home.path().string()));
    const fs::path base = home.path() / "base";

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QString::fromStdString(staged(kBundle / "Contents/MacOS/Quillmere").string()),
                  {"--self-test", QString::fromStdString(base.string())});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(110000)) << "still running";
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QString::fromStdString("Quillmere self-test → " + (base / "quillmere-self-test").string()));
    EXPECT_EQ(lines.last(), "ALL CHECKS PASSED") << output.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(fs::exists(home.path() / "XDG_DATA_HOME/Quillmere")) << "the run leaves no data folder behind";
}

TEST(Package, HoldsTheInstalledFilesStrippedAndNamesWhatTheProgramsNeed)
{
    testing::TempDir output;
    const Finished pack = run(QUILLMERE_CPACK, {"-G", "DEB", "--config", QString::fromStdString((kBuild / "CPackConfig.cmake").string()),
        "-B", QString::fromStdString(output.path().string())});
    ASSERT_EQ(pack.status, 0) << pack.output.toStdString();
    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(output.path()))
        if (entry.path().extension() == ".deb")
            packages.push_back(entry.path());
    ASSERT_EQ(packages.size(), 1u) << pack.output.toStdString();
    const QString package = QString::fromStdString(packages.front().string());
    const std::string architecture = run("dpkg", {"--print-architecture"}).output.trimmed().toStdString();
    EXPECT_EQ(packages.front().filename().string(), "quillmere_" QUILLMERE_VERSION "_" + architecture + ".deb");

    const auto field = [&](const char* name) { return run("dpkg-deb", {"--field", package, name}).output.trimmed(); };
    EXPECT_EQ(field("Package"), "quillmere");
    const QString depends = field("Depends");
    // dpkg-shlibdeps's libraries, and what the programs load or read at run time.
    for (const char* needed : {"libc6", "libqt6widgets6", "libsqlite3-0", "libtesseract5", "qt6-qpa-plugins", "tesseract-ocr-eng",
             "tesseract-ocr-chi-sim"})
        EXPECT_TRUE(depends.contains(QString(needed) + " ") || depends.contains(QString(needed) + ",") || depends.endsWith(needed))
            << needed << " in " << depends.toStdString();

    testing::TempDir unpacked;
    const Finished extract = run("dpkg-deb", {"--extract", package, QString::fromStdString(unpacked.path().string())});
    ASSERT_EQ(extract.status, 0) << extract.output.toStdString();
    EXPECT_EQ(filesUnder(unpacked.path()), expectedFiles());
    for (const char* program : {"Quillmere", "quillmere-mcp"}) {
        const fs::path packed = unpacked.path() / kBundle.relative_path() / "Contents/MacOS" / program;
        EXPECT_TRUE(isExecutable(packed)) << program;
        const Finished sections = run("readelf", {"--section-headers", "--wide", QString::fromStdString(packed.string())});
        EXPECT_FALSE(sections.output.contains(".debug_info") || sections.output.contains(".symtab")) << program << " is not stripped";
    }
}

} // namespace
} // namespace quillmere
