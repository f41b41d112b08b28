#include "SuiteFixture.h"

#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/SettingsFilesSuite.h"
#include "app/settings/ConfigPacks.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct SettingsSuiteFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;
    std::unique_ptr<ConfigPacks> packs;

    SettingsSuiteFixture()
    {
        testing::seedUser(start());
        packs = std::make_unique<ConfigPacks>(*preferences, defaults);
    }

    SelfTest::SettingsFilesRig rig()
    {
        const auto picture = SelfTest::makeImage(1200, 700, "Invoice total 4,280 USD");
        SelfTest::SettingsFilesRig rig = SelfTest::SettingsFilesRig::shipped({recorder.sinks(), work.path(), *picture});
        rig.bundle = [] { return *Bundle::open(QUILLMERE_BUNDLE_DIR); };
        rig.snapshot = [this](bool logos) { return packs->snapshot(logos); };
        rig.presetCount = [this] { return preferences->watermarkPresets().items().size(); };
        return rig;
    }
};

TEST(SettingsFilesSuite, ExportsReadsBackAndKeepsOnlyRealLogos)
{
    SettingsSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    const auto logos = testing::logoFiles();
    SelfTest::settingsFiles(f.rig());

    ASSERT_EQ(f.recorder.lines.size(), 6u) << f.recorder.all();
    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_EQ(f.recorder.lines[0], "PASS  every setting a settings file carries is a preference ([])");
    EXPECT_TRUE(f.recorder.has("PASS  the settings read back from their own file change nothing (")) << f.recorder.all();
    const auto file = f.work.path() / "Settings.quillmereconfig";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(testing::logoFiles(), logos) << "the kept logo is deleted again";
    EXPECT_TRUE(before.same());
}

TEST(SettingsFilesSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(SettingsSuiteFixture&, SelfTest::SettingsFilesRig&)> breakIt;
        std::string failure;
    };
    const std::vector<Case> cases{
        {"a carried setting nothing binds",
         [](SettingsSuiteFixture&, SelfTest::SettingsFilesRig& rig) {
             rig.unmapped = [] { return std::vector<std::string>{"clip.lost"}; };
         },
         "FAIL  every setting a settings file carries is a preference ([\"clip.lost\"])"},
        {"a bundle without the file type",
         [](SettingsSuiteFixture& f, SelfTest::SettingsFilesRig& rig) {
             rig.bundle = [folder = f.work.path()] { return *Bundle::open(folder); };
         },
         "FAIL  the app declares the .quillmereconfig file type"},
        {"an import plan that sees a change",
         [](SettingsSuiteFixture& f, SelfTest::SettingsFilesRig& rig) {
             rig.snapshot = [&f](bool logos) {
                 ConfigPack pack = f.packs->snapshot(logos);
                 if (!logos) {
                     ConfigValue& text = pack.settings["clip.text"];
                     text = ConfigValue::boolean(!text.asBool().value_or(false));
                 }
                 return pack;
             };
         },
         "FAIL  the settings read back from their own file change nothing ("},
        {"a logo store that keeps anything",
         [](SettingsSuiteFixture&, SelfTest::SettingsFilesRig& rig) {
             rig.storeLogo = [](const Bytes&) { return std::optional<std::string>("logo-any.png"); };
             rig.logoImage = [](const std::string&) { return std::optional<QImage>(QImage(10, 10, QImage::Format_ARGB32)); };
         },
         "FAIL  a fake or oversized logo in a settings file is refused"},
    };
    for (const Case& c : cases) {
        SettingsSuiteFixture f;
        const testing::Untouched before(f.dir.path());
        SelfTest::SettingsFilesRig rig = f.rig();
        c.breakIt(f, rig);
        SelfTest::settingsFiles(rig);
        const auto failures = f.recorder.failures();
        ASSERT_EQ(failures.size(), 1u) << c.what << "\n" << f.recorder.all();
        EXPECT_EQ(failures[0].rfind(c.failure, 0), 0u) << c.what << ": " << failures[0];
        EXPECT_TRUE(before.same()) << c.what;
    }
}

} // namespace
} // namespace quillmere
