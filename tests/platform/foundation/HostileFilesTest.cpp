// Files an attacker or a broken disk could leave where property lists and
// string tables are read: each must read as damaged or missing, at once.
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/HostilePropertyLists.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using Clock = std::chrono::steady_clock;

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void makeSparse(const fs::path& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

std::string truncatedBinary()
{
    PropertyValue::Dictionary domain{{"name", PropertyValue("value")}, {"list", PropertyValue(PropertyValue::Array{1, 2, 3})}};
    const auto whole = propertylist::encode(PropertyValue(domain), propertylist::Format::binary);
    return whole.substr(0, whole.size() / 2);
}

// What the property-list reader makes of a file; only a dictionary is a
// domain or a string table.
enum class Reads { nothing, deepDomain, noDictionary };

struct HostileFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    Reads reads = Reads::nothing;
};

std::vector<HostileFile> hostileFiles()
{
    const auto bytes = [](std::string content) { return [content](const fs::path& path) { writeBytes(path, content); }; };
    const auto bound = static_cast<std::uint32_t>(propertylist::maxNesting);
    return {
        {"binary nested to the bound", bytes(testing::deepBinaryPlist(bound)), Reads::deepDomain},
        {"binary nested one past the bound", bytes(testing::deepBinaryPlist(bound + 1))},
        {"binary nested 50,000 deep", bytes(testing::deepBinaryPlist(50'000))},
        {"XML nested to the bound", bytes(testing::deepXmlPlist(bound)), Reads::deepDomain},
        {"XML nested one past the bound", bytes(testing::deepXmlPlist(bound + 1))},
        {"XML nested 50,000 deep", bytes(testing::deepXmlPlist(50'000))},
        {"a FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"/dev/zero through a link", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
        {"a sparse file of 8 GiB", [](const fs::path& path) { makeSparse(path, off_t{8} << 30); }},
        {"a sparse file one byte past the domain bound",
            [](const fs::path& path) { makeSparse(path, static_cast<off_t>(propertylist::maxDomainFileBytes) + 1); }},
        {"a directory", [](const fs::path& path) { fs::create_directory(path); }},
        {"a truncated binary list", bytes(truncatedBinary())},
        {"shared objects standing for 16^12 values", bytes(testing::referenceBombPlist())},
        {"shared data standing for 256 MiB", bytes(testing::referenceBombPlist(2, testing::dataObject(1 << 20)))},
        {"XML of two million values", bytes("<plist><array>" + [] {
            std::string many;
            for (int i = 0; i < 2'200'000; ++i)
                many += "<true/>";
            return many;
        }() + "</array></plist>")},
        {"a cycle of references", bytes(testing::binaryPlist({testing::dictObject(1, 2), testing::asciiObject("loop"),
                                      testing::arrayObject({2})}))},
        {"a key that is a number", bytes(testing::binaryPlist({testing::dictObject(1, 2), "\x10\x07", "\x09"}))},
        {"an unknown object kind", bytes(testing::binaryPlist({testing::dictObject(1, 2), testing::asciiObject("k"), "\x70"}))},
        {"a reference past the last object", bytes(testing::binaryPlist({testing::dictObject(1, 9), testing::asciiObject("k")}))},
        {"a list where a dictionary belongs",
            bytes(propertylist::encode(PropertyValue(PropertyValue::Array{PropertyValue("Quit")}), propertylist::Format::binary)),
            Reads::noDictionary},
        {"a key holding a NUL byte", bytes(testing::nulKeyPlist())},
        {"a NUL byte in XML", bytes(std::string("<plist><dict><key>a\0b</key><true/></dict></plist>", 49))},
        {"an unterminated XML comment", bytes("<plist><dict><!-- <key>a</key>")},
    };
}

class HostileFiles : public ::testing::TestWithParam<HostileFile> {
protected:
    // Runs the reading step and checks it returns within a second.
    template <class Read> auto timed(Read read)
    {
        const auto start = Clock::now();
        auto result = read();
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << GetParam().name;
        return result;
    }

    TempDir dir;
};

TEST_P(HostileFiles, PropertyListReadsThemAsDamaged)
{
    const auto path = dir.path() / "list.plist";
    GetParam().make(path);
    const auto value = timed([&] { return propertylist::readFile(path); });
    switch (GetParam().reads) {
    case Reads::nothing:
        EXPECT_FALSE(value);
        break;
    case Reads::deepDomain:
        ASSERT_TRUE(value && value->is<PropertyValue::Dictionary>());
        EXPECT_TRUE(value->get<PropertyValue::Dictionary>()->contains("deep"));
        break;
    case Reads::noDictionary:
        EXPECT_TRUE(value && !value->is<PropertyValue::Dictionary>());
        break;
    }
}

TEST_P(HostileFiles, ADomainReadsAsEmptyAndCanBeWrittenAgain)
{
    GetParam().make(dir.path() / "app.test.plist");
    auto defaults = timed([&] { return UserDefaults("app.test", dir.path()); });
    const bool readable = GetParam().reads == Reads::deepDomain;
    EXPECT_EQ(defaults.dictionaryRepresentation().contains("deep"), readable);
    if (!readable)
        EXPECT_TRUE(defaults.dictionaryRepresentation().empty());

    if (fs::is_directory(defaults.filePath()))
        return; // a folder cannot be replaced by a file
    ASSERT_TRUE(timed([&] { return defaults.setString("after", "written"); }));
    EXPECT_EQ(UserDefaults("app.test", dir.path()).stringForKey("after"), "written");
}

TEST_P(HostileFiles, AStringTableFolderSkipsThemAndKeepsTheOthers)
{
    writeBytes(dir.path() / "A.strings", "\"Quit\" = \"Beenden\";\n");
    GetParam().make(dir.path() / "B.strings");
    writeBytes(dir.path() / "C.strings", "\"Open\" = \"Öffnen\";\n");
    const auto table = timed([&] { return StringTable::loadFolder(dir.path()); });
    EXPECT_EQ(table.lookup("Quit"), "Beenden");
    EXPECT_EQ(table.lookup("Open"), "Öffnen");
    EXPECT_EQ(table.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFiles, ::testing::ValuesIn(hostileFiles()),
    [](const ::testing::TestParamInfo<HostileFile>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(HostileStringTables, AnOversizedTableIsSkipped)
{
    TempDir dir;
    std::string big = "\"Quit\" = \"Beenden\";\n";
    big += "/*" + std::string(StringTable::maxFileBytes, ' ') + "*/\n";
    writeBytes(dir.path() / "A.strings", big);
    writeBytes(dir.path() / "B.strings", "\"Open\" = \"Öffnen\";\n");
    const auto table = StringTable::loadFolder(dir.path());
    EXPECT_EQ(table.find("Quit"), nullptr);
    EXPECT_EQ(table.lookup("Open"), "Öffnen");
}

TEST(HostilePropertyLists, SharedObjectsWithinTheBudgetAreReadOnceForEachUse)
{
    // Three levels of 16: 4,096 strings from five objects.
    const auto value = propertylist::decode(testing::referenceBombPlist(3));
    ASSERT_TRUE(value);
    const auto& level0 = *value->get<PropertyValue::Dictionary>()->at("bomb").get<PropertyValue::Array>();
    ASSERT_EQ(level0.size(), 16u);
    EXPECT_EQ(level0[15].get<PropertyValue::Array>()->at(15).get<PropertyValue::Array>()->at(15), PropertyValue("x"));
}

TEST(HostilePropertyLists, XmlCommentsAndTextDoNotCountAsNesting)
{
    std::string xml = "<plist><dict><key>a</key><string>&lt;array&gt;</string><!-- ";
    for (int i = 0; i < 600; ++i)
        xml += "<array>";
    xml += " --><key>b</key><array/><key>c</key><string><![CDATA[</array></dict>]]></string></dict></plist>";
    const auto value = propertylist::decode(xml);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->get<PropertyValue::Dictionary>()->at("c"), PropertyValue("</array></dict>"));
}

TEST(HostilePropertyLists, TheFuzzSeedsReadBackUnchangedOrAreRefused)
{
    const fs::path seeds = fs::path(QUILLMERE_SOURCE_DIR) / "fuzz/corpus/property_list";
    std::size_t read = 0;
    for (const auto& entry : fs::directory_iterator(seeds)) {
        const auto value = propertylist::decode(testing::readFile(entry.path()));
        if (entry.path().filename() == "nul-key.bplist") {
            EXPECT_FALSE(value);
            continue;
        }
        ASSERT_TRUE(value) << entry.path();
        ++read;
        EXPECT_EQ(propertylist::decode(propertylist::encode(*value, propertylist::Format::binary)), value) << entry.path();
    }
    EXPECT_GE(read, 3u);
}

} // namespace
} // namespace quillmere
