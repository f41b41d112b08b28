#include "platform/media/TextRecognizer.h"
#include "tests/platform/media/Pictures.h"

#include <gtest/gtest.h>

#include <QString>

namespace quillmere {
namespace {

using testing::DrawnText;
using testing::paperWithText;
using testing::toBitmapPicture;

TEST(TextRecognizer, BlankPictureGivesEmptyText)
{
    const auto text = TextRecognizer::recognize(toBitmapPicture(paperWithText(640, 400, {})));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "");
}

TEST(TextRecognizer, ThreeLinesComeBackInOrder)
{
    const auto picture = paperWithText(900, 400,
                                       {{"Quarterly report draft", 40, 80, 36},
                                        {"Meeting moved to Friday", 40, 200, 36},
                                        {"Bring the signed forms", 40, 320, 36}});
    const auto text = TextRecognizer::recognize(toBitmapPicture(picture));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "Quarterly report draft\nMeeting moved to Friday\nBring the signed forms");
}

TEST(TextRecognizer, ChineseComesBackWithoutSpaces)
{
    const auto picture = paperWithText(500, 160, {{QString::fromUtf8("你好世界"), 40, 100, 56}});
    const auto text = TextRecognizer::recognize(toBitmapPicture(picture));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "你好世界");
}

} // namespace
} // namespace quillmere
