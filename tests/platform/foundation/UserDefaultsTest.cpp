#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/PropertyList.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {
namespace {

using testing::TempDir;

PropertyValue sampleOfEveryKind()
{
    PropertyValue::Dictionary nested{{"inner", PropertyValue(PropertyValue::Array{PropertyValue("a"), PropertyValue(2)})}};
    return PropertyValue(PropertyValue::Array{
        PropertyValue(true),
        PropertyValue(std::int64_t{-5}),
        PropertyValue(std::int64_t{INT64_MIN}),
        PropertyValue(std::int64_t{1} << 40),
        PropertyValue(1.6),
        PropertyValue("Grüße 你好"),
        PropertyValue(PropertyData{0, 1, 255}),
        PropertyValue(PropertyDate{789.25}),
        PropertyValue(std::move(nested)),
    });
}

TEST(UserDefaults, EveryKindSurvivesTheFileAndASecondReader)
{
    TempDir dir;
    UserDefaults writer("app.test", dir.path());
    ASSERT_TRUE(writer.set("value", sampleOfEveryKind()));

    UserDefaults reader("app.test", dir.path());
    EXPECT_EQ(reader.object("value"), sampleOfEveryKind());
    EXPECT_EQ(writer.filePath(), dir.path() / "app.test.plist");
    EXPECT_TRUE(testing::readFile(writer.filePath()).starts_with("bplist00"));
}

TEST(UserDefaults, WritesAtomicallyWithPrivateModesAndNoLeftovers)
{
    TempDir dir;
    const auto folder = dir.path() / "config" / "quillmere";
    UserDefaults defaults("app.test", folder);
    EXPECT_FALSE(std::filesystem::exists(defaults.filePath())) << "reading alone creates nothing";
    ASSERT_TRUE(defaults.setInteger("a", 1));
    ASSERT_TRUE(defaults.setInteger("b", 2));

    struct stat info {};
    ASSERT_EQ(::stat(defaults.filePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(UserDefaults, HandlesOfOneDomainKeepEachOthersWrites)
{
    TempDir dir;
    UserDefaults first("app.test", dir.path());
    UserDefaults second("app.test", dir.path());
    first.setString("a", "one");
    second.setString("b", "two");
    first.setString("c", "three");

    UserDefaults fresh("app.test", dir.path());
    EXPECT_EQ(fresh.stringForKey("a"), "one");
    EXPECT_EQ(fresh.stringForKey("b"), "two");
    EXPECT_EQ(fresh.stringForKey("c"), "three");
}

TEST(UserDefaults, SetValuesWritesManyKeysAtOnceOverWhatIsStored)
{
    TempDir dir;
    UserDefaults app("app.test", dir.path());
    UserDefaults other("app.test", dir.path());
    other.setString("kept", "yes");
    app.setInteger("replaced", 1);
    ASSERT_TRUE(app.setValues({{"replaced", PropertyValue(2)}, {"added", PropertyValue(true)}}));
    EXPECT_EQ(app.integerForKey("replaced"), 2);
    EXPECT_TRUE(app.boolForKey("added"));

    UserDefaults fresh("app.test", dir.path());
    EXPECT_EQ(fresh.dictionaryRepresentation().size(), 3u);
    EXPECT_EQ(fresh.stringForKey("kept"), "yes");

    // A write that cannot happen changes nothing, in memory or on disk.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(dir.path().c_str(), W_OK) != 0) {
        EXPECT_FALSE(app.setValues({{"added", PropertyValue(false)}, {"new", PropertyValue(1)}}));
        EXPECT_TRUE(app.boolForKey("added"));
        EXPECT_FALSE(app.object("new"));
    }
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
}

TEST(UserDefaults, SynchronizeRereadsAndRemoveDeletesTheKey)
{
    TempDir dir;
    UserDefaults app("app.test", dir.path());
    UserDefaults other("app.test", dir.path());
    other.setBool("flag", true);
    EXPECT_FALSE(app.object("flag")) << "reads come from memory until synchronized";
    EXPECT_TRUE(app.synchronize());
    EXPECT_TRUE(app.boolForKey("flag"));

    EXPECT_TRUE(app.remove("flag"));
    EXPECT_FALSE(app.object("flag"));
    other.synchronize();
    EXPECT_FALSE(other.object("flag"));
}

TEST(UserDefaults, ACorruptFileReadsAsEmptyAndIsReplacedByTheNextWrite)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path());
    {
        std::ofstream(dir.path() / "app.test.plist") << "not a property list";
    }
    UserDefaults defaults("app.test", dir.path());
    EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
    EXPECT_FALSE(defaults.synchronize());
    ASSERT_TRUE(defaults.setString("k", "v"));
    EXPECT_EQ(UserDefaults("app.test", dir.path()).stringForKey("k"), "v");
}

TEST(UserDefaults, TypedAccessorsConvertLikeThePlatform)
{
    TempDir dir;
    UserDefaults d("app.test", dir.path());
    d.set("int7", PropertyValue(7));
    d.set("real", PropertyValue(7.5));
    d.set("two", PropertyValue(2));
    d.set("yes", PropertyValue("YES"));
    d.set("digits", PropertyValue("  -42abc"));
    d.set("zeroText", PropertyValue("000"));
    d.set("list", PropertyValue(PropertyValue::Array{PropertyValue("a"), PropertyValue("b")}));
    d.set("mixed", PropertyValue(PropertyValue::Array{PropertyValue("a"), PropertyValue(1)}));
    d.set("flag", PropertyValue(true));

    EXPECT_TRUE(d.boolForKey("two"));
    EXPECT_TRUE(d.boolForKey("yes"));
    EXPECT_FALSE(d.boolForKey("zeroText"));
    EXPECT_FALSE(d.boolForKey("missing"));
    EXPECT_FALSE(d.boolForKey("list"));

    EXPECT_EQ(d.integerForKey("real"), 7);
    EXPECT_EQ(d.integerForKey("digits"), -42);
    EXPECT_EQ(d.integerForKey("flag"), 1);
    EXPECT_EQ(d.integerForKey("missing"), 0);
    EXPECT_DOUBLE_EQ(d.doubleForKey("int7"), 7.0);

    EXPECT_EQ(d.stringForKey("int7"), "7");
    EXPECT_EQ(d.stringForKey("real"), "7.5");
    EXPECT_EQ(d.stringForKey("list"), std::nullopt);

    EXPECT_EQ(d.stringArrayForKey("list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.stringArrayForKey("mixed"), std::nullopt);
    EXPECT_EQ(d.dataForKey("yes"), std::nullopt);
    EXPECT_EQ(d.dictionaryForKey("list"), std::nullopt);
}

TEST(UserDefaults, TheDefaultFolderFollowsXdgConfigHome)
{
    EXPECT_EQ(UserDefaults::defaultFolder(), std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quillmere");
    UserDefaults defaults("app.quillmere.Quillmere");
    EXPECT_EQ(defaults.filePath(), UserDefaults::defaultFolder() / "app.quillmere.Quillmere.plist");
}

TEST(PropertyList, ReadsXmlWithNegativeIntegersAndDates)
{
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>n</key><integer>-3</integer>
<key>d</key><date>2001-01-01T00:01:40Z</date>
<key>r</key><real>2.5</real>
</dict></plist>)";
    const auto value = propertylist::decode(xml);
    ASSERT_TRUE(value);
    const auto& dictionary = *value->get<PropertyValue::Dictionary>();
    EXPECT_EQ(dictionary.at("n"), PropertyValue(std::int64_t{-3}));
    EXPECT_EQ(dictionary.at("d"), PropertyValue(PropertyDate{100}));
    EXPECT_EQ(dictionary.at("r"), PropertyValue(2.5));
    EXPECT_FALSE(propertylist::decode("garbage"));
    EXPECT_FALSE(propertylist::decode(""));
}


struct Unstorable {
    const char* name;
    std::string key;
    PropertyValue value;
};

PropertyValue nestedArrays(int depth)
{
    PropertyValue value(PropertyValue::Array{});
    for (int level = 1; level < depth; ++level)
        value = PropertyValue(PropertyValue::Array{std::move(value)});
    return value;
}

TEST(UserDefaults, RefusesWhatTheFileCannotHoldAndChangesNothing)
{
    const std::vector<Unstorable> cases{
        {"text with a NUL byte", "text", PropertyValue(std::string("a\0b", 3))},
        {"text with invalid UTF-8", "text", PropertyValue(std::string("a\xff\xfe" "b"))},
        {"a key with a NUL byte", std::string("k\0ey", 4), PropertyValue("other")},
        {"a key with invalid UTF-8", "k\xc3", PropertyValue("other")},
        {"a nested key with a NUL byte", "nested",
            PropertyValue(PropertyValue::Dictionary{{std::string("a\0", 2), PropertyValue(1)}})},
        {"a date after 2069", "date", PropertyValue(PropertyDate{3e9})},
        {"a date before 1933", "date", PropertyValue(PropertyDate{-3e9})},
        {"a date finer than a microsecond", "date", PropertyValue(PropertyDate{0.1234567})},
        {"an infinite date", "date", PropertyValue(PropertyDate{std::numeric_limits<double>::infinity()})},
        {"nesting past the reader's bound", "deep", nestedArrays(static_cast<int>(propertylist::maxNesting) + 1)},
    };
    for (const auto& unstorable : cases) {
        TempDir dir;
        UserDefaults defaults("app.test", dir.path());
        ASSERT_TRUE(defaults.setString("k", "kept"));
        const auto before = testing::readFile(defaults.filePath());

        EXPECT_FALSE(defaults.set(unstorable.key, unstorable.value)) << unstorable.name;
        EXPECT_FALSE(defaults.setValues({{"also", PropertyValue(1)}, {unstorable.key, unstorable.value}})) << unstorable.name;
        EXPECT_EQ(testing::readFile(defaults.filePath()), before) << unstorable.name;
        EXPECT_EQ(defaults.dictionaryRepresentation(), (PropertyValue::Dictionary{{"k", PropertyValue("kept")}}))
            << unstorable.name;
    }
}

TEST(UserDefaults, StoresEdgeValuesExactly)
{
    TempDir dir;
    const PropertyValue::Dictionary values{
        {"Grüße 你好 😀", PropertyValue("text of four-byte 😀 characters")},
        {"earliest", PropertyValue(PropertyDate{double(std::numeric_limits<std::int32_t>::min())})},
        {"latest", PropertyValue(PropertyDate{std::numeric_limits<std::int32_t>::max() + 0.999999})},
        {"micro", PropertyValue(PropertyDate{0.000001})},
        {"before 2001", PropertyValue(PropertyDate{-0.5})},
        {"nested", nestedArrays(static_cast<int>(propertylist::maxNesting) - 1)},
        {"largest", PropertyValue(std::numeric_limits<std::int64_t>::max())},
        {"smallest", PropertyValue(std::numeric_limits<std::int64_t>::min())},
        {"tiny", PropertyValue(5e-324)},
    };
    UserDefaults writer("app.test", dir.path());
    ASSERT_TRUE(writer.setValues(values));
    EXPECT_EQ(UserDefaults("app.test", dir.path()).dictionaryRepresentation(), values);
}

} // namespace
} // namespace quillmere
