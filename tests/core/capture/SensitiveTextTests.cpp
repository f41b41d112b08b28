#include "core/capture/SensitiveText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {
namespace {

using SensitiveText::Kind;

const std::set<Kind> kEveryKind(SensitiveText::allCases.begin(), SensitiveText::allCases.end());

struct Found {
    Kind kind;
    std::string text;
    friend bool operator==(const Found&, const Found&) = default;
};

std::vector<Found> findAll(const std::string& text)
{
    std::vector<Found> out;
    for (const auto& m : SensitiveText::find(text, kEveryKind))
        out.push_back({m.kind, m.text});
    return out;
}

std::string describe(const std::vector<Found>& found)
{
    std::string out;
    for (const auto& f : found)
        out += std::string(SensitiveText::rawValue(f.kind)) + "(" + f.text + ") ";
    return out;
}

TEST(SensitiveText, FindsWhatEachKindAccepts)
{
    struct Case {
        const char* text;
        std::vector<Found> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"write to John.Doe@Example.COM today", {{Kind::email, "John.Doe@Example.COM"}}},
        {"a@b.co1@x.io", {{Kind::email, "a@b.co"}, {Kind::email, "1@x.io"}}}, // the second starts where the first ends
        // cards: grouped and plain, Luhn and the all-same-digit rule
        {"card 4111 1111 1111 1111 ok", {{Kind::card, "4111 1111 1111 1111"}}},
        {"card 4111 1111 1111 1112 ok", {}},
        {"card 4111-1111-1111-1111", {{Kind::card, "4111-1111-1111-1111"}}},
        {"card 4111111111111111", {{Kind::card, "4111111111111111"}}},
        {"card 3782 822463 10005", {{Kind::card, "3782 822463 10005"}}},
        {"card 0000 0000 0000 0000", {}},
        {"card 14111111111111111111", {}}, // a longer digit run is not cut into a card
        // identity numbers come before cards, even when the digits pass Luhn
        {"id 110105199003070068", {{Kind::idNumber, "110105199003070068"}}},
        {"id 11010519491231002X", {{Kind::idNumber, "11010519491231002X"}}},
        {"id 11010519900307005x", {{Kind::idNumber, "11010519900307005x"}}},
        {"id 110105199003070069", {}},
        {"id A110105199003070068", {{Kind::card, "110105199003070068"}}}, // the card pattern minds only digits
        // IP addresses
        {"host 10.1.2.3", {{Kind::ipAddress, "10.1.2.3"}}},
        {"version 10.1.2.3.4", {}},
        {"256.1.2.3 1.256.2.3 1.2.256.3 1.2.3.256", {}},
        {"255.255.255.255", {{Kind::ipAddress, "255.255.255.255"}}},
        // bank accounts, with the card-like run inside left to the IBAN
        {"IBAN GB82 WEST 1234 5698 7654 32", {{Kind::iban, "GB82 WEST 1234 5698 7654 32"}}},
        {"DE89 3704 0044 0532 0130 00", {{Kind::iban, "DE89 3704 0044 0532 0130 00"}}},
        {"DE89370400440532013000", {{Kind::iban, "DE89370400440532013000"}}},
        {"GB82 WEST 1234 5698 7654 33", {}},
        {"gb82 west 1234 5698 7654 32", {}},
        // phones
        {"call 13812345678", {{Kind::phone, "13812345678"}}},
        {"call +86 138-1234-5678", {{Kind::phone, "+86 138-1234-5678"}}},
        {"call (415) 555-2671", {{Kind::phone, "(415) 555-2671"}}},
        {"call 415.555.2671", {{Kind::phone, "415.555.2671"}}},
        {"call +44 20 7946 0958", {{Kind::phone, "+44 20 7946 0958"}}},
        {"call +12 345 678", {}}, // eight digits
        {"call 138123456789", {}},
        // keys and tokens
        {"password: hunter22x", {{Kind::secret, "hunter22x"}}},
        {"API_KEY = abcdef", {{Kind::secret, "abcdef"}}},
        {"密码：秘密的口令六字", {{Kind::secret, "秘密的口令六字"}}},
        {"Passwort password : x1y2z3 ok", {{Kind::secret, "x1y2z3"}}},
        {"password: short", {}},
        {"AKIAIOSFODNN7EXAMPLE", {{Kind::secret, "AKIAIOSFODNN7EXAMPLE"}}},
        {"ghp_abcdefghijklmnopqrstuvwxyz0123456789", {{Kind::secret, "ghp_abcdefghijklmnopqrstuvwxyz0123456789"}}},
        {"xoxb-1234567890-abcdef", {{Kind::secret, "xoxb-1234567890-abcdef"}}},
        {"sk_live_4eC39HqLyjWDarjtT1zdp7dc", {{Kind::secret, "sk_live_4eC39HqLyjWDarjtT1zdp7dc"}}},
        {"AIzaSyA1234567890abcdefghijklmnopqrstu", {{Kind::secret, "AIzaSyA1234567890abcdefghijklmnopqrstu"}}},
        {"glpat-abcdefghij0123456789", {{Kind::secret, "glpat-abcdefghij0123456789"}}},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {}},
        {"aB3dE5fG7hJ9kL1mN2pQ4rS6tU8vW0xY2zA4bC6d", {{Kind::secret, "aB3dE5fG7hJ9kL1mN2pQ4rS6tU8vW0xY2zA4bC6d"}}},
        {"abababababababababababababababab12", {}}, // too few distinct characters
        {"Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U",
         {{Kind::secret,
           "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U"}}},
        // ordered by position although secrets are looked for first
        {"mail a@b.co then AKIAIOSFODNN7EXAMPLE",
         {{Kind::email, "a@b.co"}, {Kind::secret, "AKIAIOSFODNN7EXAMPLE"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findAll(c.text), c.expected) << c.text << " → " << describe(findAll(c.text));
}

TEST(SensitiveText, RangesAreByteOffsetsOfTheText)
{
    const std::string text = "口令 password: hunter22x 和 a@b.co";
    const auto found = SensitiveText::find(text, kEveryKind);
    ASSERT_EQ(found.size(), 2u);
    for (const auto& m : found)
        EXPECT_EQ(text.substr(m.range.start, m.range.end - m.range.start), m.text);
    EXPECT_EQ(found[0].range.start, text.find("hunter22x"));
    EXPECT_EQ(found[1].range.start, text.find("a@b.co"));
}

TEST(SensitiveText, FindsOnlyTheKindsAskedFor)
{
    const std::string text = "a@b.co 10.1.2.3 (415) 555-2671";
    EXPECT_TRUE(SensitiveText::find(text, {}).empty());
    const auto found = SensitiveText::find(text, {Kind::ipAddress});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, Kind::ipAddress);
    // A lower-priority kind takes characters a skipped kind would have claimed.
    const auto cardOnly = SensitiveText::find("id 110105199003070068", {Kind::card});
    ASSERT_EQ(cardOnly.size(), 1u);
    EXPECT_EQ(cardOnly[0].kind, Kind::card);
}

TEST(SensitiveText, KindNamesRoundTrip)
{
    for (Kind kind : SensitiveText::allCases) {
        EXPECT_EQ(SensitiveText::kindFromRawValue(SensitiveText::rawValue(kind)), kind);
        EXPECT_FALSE(SensitiveText::title(kind).empty());
    }
    EXPECT_EQ(SensitiveText::kindFromRawValue("Email"), std::nullopt);
    EXPECT_EQ(SensitiveText::title(Kind::iban), "Bank accounts (IBAN)");
}

// Inputs built to make a backtracking matcher rescan long runs.
TEST(SensitiveText, HostileMegabyteTextsStayFast)
{
    constexpr std::size_t kSize = 1 << 20;
    auto repeat = [](const std::string& unit) {
        std::string out;
        while (out.size() < kSize)
            out += unit;
        return out;
    };
    std::vector<std::pair<const char*, std::string>> inputs;
    inputs.emplace_back("letters", std::string(kSize, 'a'));
    inputs.emplace_back("digits", std::string(kSize, '7'));
    inputs.emplace_back("local part without domain", repeat("a.b_c+") + "@");
    inputs.emplace_back("domain without top level", "a@" + repeat("b.c-"));
    inputs.emplace_back("many at signs", repeat("a@b.c"));
    inputs.emplace_back("jwt starts", repeat("-eyJ"));
    inputs.emplace_back("jwt segments", repeat("eyJabcdefgh.") + "!");
    inputs.emplace_back("labels", repeat("password: "));
    inputs.emplace_back("plus numbers", repeat("+123456789012345678901234 "));
    inputs.emplace_back("grouped digits", repeat("1234 "));
    inputs.emplace_back("dotted numbers", repeat("1."));
    inputs.emplace_back("iban groups", repeat("AB12 CDEF "));
    inputs.emplace_back("almost cards", repeat("4111 1111 1111 11112 "));
    inputs.emplace_back("whitespace", std::string(kSize, ' '));
    for (const auto& [name, text] : inputs) {
        // Processor time, with headroom for a busy machine: a quadratic scan
        // of one megabyte takes minutes, a linear one about half a second.
        const std::clock_t begin = std::clock();
        SensitiveText::find(text, kEveryKind);
        const double ms = 1000.0 * static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
        std::printf("%-28s %6.0f ms\n", name, ms);
        EXPECT_LT(ms, 2000) << name;
    }
}

} // namespace
} // namespace quillmere
