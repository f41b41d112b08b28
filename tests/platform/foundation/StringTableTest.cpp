#include "platform/foundation/StringTable.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

TEST(StringTable, ReadsTheClassicFormatWithCommentsAndEscapes)
{
    const auto entries = StringTable::parse(R"(/* A comment
   over two lines */
"Copied %@" = "已复制 %@";
// a line comment
"Say \"hi\"\n" = "Sag \"hallo\"\t\\ \u00FC\U0001 \uD83D\uDE00";
bare_key = "bare";
"Only key";
)");
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->at("Copied %@"), "已复制 %@");
    EXPECT_EQ(entries->at("Say \"hi\"\n"), "Sag \"hallo\"\t\\ ü\x01 😀");
    EXPECT_EQ(entries->at("bare_key"), "bare");
    EXPECT_EQ(entries->at("Only key"), "Only key");
}

TEST(StringTable, RejectsBrokenFiles)
{
    for (const char* broken : {"\"a\" = \"b\"", "\"a\" = ;", "\"unterminated = \"x\";", "/* open", "\"a\" \"b\";"})
        EXPECT_FALSE(StringTable::parse(broken)) << broken;
    EXPECT_TRUE(StringTable::parse("")->empty());
}

TEST(StringTable, ReadsUtf16AndPropertyListTables)
{
    std::string utf16le("\xFF\xFE", 2);
    for (const char c : std::string("\"a\" = \"b\";")) {
        utf16le += c;
        utf16le += '\0';
    }
    EXPECT_EQ(StringTable::parse(utf16le)->at("a"), "b");

    const auto xml = StringTable::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Quit</key><string>Beenden</string><key>n</key><integer>1</integer></dict></plist>)");
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->at("Quit"), "Beenden");
    EXPECT_FALSE(xml->contains("n"));
}

TEST(StringTable, AFolderMergesEveryTableAndFallsBackToTheKey)
{
    testing::TempDir dir;
    std::ofstream(dir.path() / "Shell.strings") << "\"Quit\" = \"Beenden\";";
    std::ofstream(dir.path() / "Capture.strings") << "\"Capture\" = \"Aufnahme\";";
    std::ofstream(dir.path() / "Broken.strings") << "\"x\" = ";
    std::ofstream(dir.path() / "notes.txt") << "\"Other\" = \"Nein\";";

    const auto table = StringTable::loadFolder(dir.path());
    EXPECT_EQ(table.lookup("Quit"), "Beenden");
    EXPECT_EQ(table.lookup("Capture"), "Aufnahme");
    EXPECT_EQ(table.lookup("Other"), "Other");
    EXPECT_EQ(table.size(), 2u);
}

} // namespace
} // namespace quillmere
