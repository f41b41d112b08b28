#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Finds private details in text: e-mail addresses, phone numbers, payment
// card numbers, identity numbers, keys and tokens, IP addresses and IBANs.
// Stateless and thread-safe; the compiled patterns are shared by all callers.
namespace quillmere::SensitiveText {

enum class Kind { email, phone, card, idNumber, secret, ipAddress, iban };

inline constexpr std::array<Kind, 7> allCases = {
    Kind::email, Kind::phone, Kind::card, Kind::idNumber, Kind::secret, Kind::ipAddress, Kind::iban,
};

std::string_view rawValue(Kind kind);
std::optional<Kind> kindFromRawValue(std::string_view rawValue);

// English interface text; the string table "Capture" translates it.
std::string_view title(Kind kind);

// Half-open range of byte offsets into the searched UTF-8 text.
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

struct Match {
    Kind kind = Kind::email;
    Range range;
    std::string text;
    friend bool operator==(const Match&, const Match&) = default;
};

// Every detail of the given kinds, non-overlapping, ordered by position.
// Where two details claim the same characters the higher-priority kind wins:
// secret, email, iban, idNumber, card, phone, ipAddress.
std::vector<Match> find(std::string_view in, const std::set<Kind>& kinds);

} // namespace quillmere::SensitiveText
