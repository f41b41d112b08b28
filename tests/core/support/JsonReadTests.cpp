#include "core/support/JsonRead.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(JsonRead, IntegersThatDoNotFitTheirTypeAreNone)
{
    struct Case {
        std::string text;
        std::optional<std::int64_t> signedValue;
        std::optional<std::uint64_t> unsignedValue;
    };
    const Case cases[] = {
        {"0", 0, 0u},
        {"42", 42, 42u},
        {"-1", -1, std::nullopt},
        {"9223372036854775807", INT64_MAX, 9223372036854775807u},
        {"9223372036854775808", std::nullopt, 9223372036854775808u},
        {"18446744073709551615", std::nullopt, UINT64_MAX},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"-9223372036854775808", INT64_MIN, std::nullopt},
        {"7.0", 7, 7u},
        {"7.5", std::nullopt, std::nullopt},
        {"1e300", std::nullopt, std::nullopt},
        {"\"7\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = nlohmann::json::parse(c.text);
        EXPECT_EQ(json::asInt64(value), c.signedValue) << c.text;
        EXPECT_EQ(json::asUInt64(value), c.unsignedValue) << c.text;
    }
}

} // namespace
} // namespace quillmere
