#include "core/history/ClipCollection.h"
#include "core/history/ClipFilter.h"
#include "core/history/ClipItem.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quillmere {
namespace {

ClipItem sampleItem()
{
    ClipItem item;
    item.id = 7;
    item.text = "hello";
    item.created = 100;
    item.used = 200;
    return item;
}

TEST(ClipModel, RawValuesRoundTripExactly)
{
    for (const auto kind : allClipKinds)
        EXPECT_EQ(clipKindFromRawValue(rawValue(kind)), kind);
    for (const auto filter : allClipFilters)
        EXPECT_EQ(clipFilterFromRawValue(rawValue(filter)), filter);
    EXPECT_EQ(rawValue(ClipKind::files), "files");
    EXPECT_EQ(rawValue(ClipFilter::pinned), "pinned");
    EXPECT_FALSE(clipKindFromRawValue("Text"));
    EXPECT_FALSE(clipKindFromRawValue(""));
    EXPECT_FALSE(clipFilterFromRawValue(""));
    EXPECT_FALSE(clipFilterFromRawValue("video"));
}

TEST(ClipModel, FileUrlsSplitAtLineFeedsOnlyForFilesClips)
{
    auto item = sampleItem();
    item.kind = ClipKind::files;
    item.text = "\n/a\n\n/b\n";
    ASSERT_EQ(item.fileURLs().size(), 2u);
    EXPECT_EQ(item.fileURLs()[0], "/a");
    EXPECT_EQ(item.fileURLs()[1], "/b");

    item.text = " /with space \n/c";
    ASSERT_EQ(item.fileURLs().size(), 2u);
    EXPECT_EQ(item.fileURLs()[0], " /with space ");

    item.text = "/x\r\n/y"; // a carriage return and line feed are one character
    ASSERT_EQ(item.fileURLs().size(), 1u);
    EXPECT_EQ(item.fileURLs()[0], "/x\r\n/y");

    item.kind = ClipKind::text;
    item.text = "/a/path";
    EXPECT_TRUE(item.fileURLs().empty());
}

TEST(ClipModel, ExpiryCountsFromLastUse)
{
    auto item = sampleItem();
    EXPECT_FALSE(item.expiry());
    item.ttl = 600;
    item.created = 1;
    EXPECT_EQ(item.expiry(), 200 + 600);
}

TEST(ClipModel, EqualityAndHashCoverEveryField)
{
    const auto base = sampleItem();
    auto withEmptyOcr = base;
    withEmptyOcr.ocrText = "";
    EXPECT_NE(base, withEmptyOcr);
    auto laterUse = base;
    laterUse.used += 1;
    EXPECT_NE(base, laterUse);
    EXPECT_EQ(base, sampleItem());

    std::unordered_set<ClipItem> set{base, withEmptyOcr, laterUse, sampleItem()};
    EXPECT_EQ(set.size(), 3u);
}

TEST(ClipModel, CollectionSymbols)
{
    EXPECT_EQ(ClipCollection::symbols.size(), 12u);
    EXPECT_EQ(ClipCollection::symbols.front(), "folder");
    EXPECT_EQ(ClipCollection::symbols.back(), "lightbulb");
    const ClipCollection a{1, "Work", "star", 0};
    EXPECT_EQ(std::hash<ClipCollection>{}(a), std::hash<ClipCollection>{}(ClipCollection{1, "Work", "star", 0}));
    EXPECT_NE(a, (ClipCollection{1, "Work", "star", 2}));
}

} // namespace
} // namespace quillmere
