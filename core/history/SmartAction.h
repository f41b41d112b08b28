#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmere {

struct ClipItem;

// A quick action offered for one history clip. It only says what to do;
// doing it is the caller's business.
struct SmartAction {
    struct CopyColor {
        std::string title; // names the form, e.g. "HEX"
        std::string value;
        bool operator==(const CopyColor&) const = default;
    };
    struct OpenLink {
        std::string url;
        bool operator==(const OpenLink&) const = default;
    };
    struct Email {
        std::string address;
        bool operator==(const Email&) const = default;
    };
    struct Call {
        std::string number; // as written in the text
        bool operator==(const Call&) const = default;
    };
    struct ShowOnMap {
        std::string address; // on one line
        bool operator==(const ShowOnMap&) const = default;
    };
    struct CopyCode {
        std::string payload;
        bool operator==(const CopyCode&) const = default;
    };

    std::variant<CopyColor, OpenLink, Email, Call, ShowOnMap, CopyCode> value;
    bool operator==(const SmartAction&) const = default;

    // Marks a decoded QR or bar code line in a picture's recognised text.
    static constexpr std::string_view codePrefix = "QR: ";

    // The actions in the order they are shown.
    static std::vector<SmartAction> actions(const ClipItem& item);
    // The decoded code payloads of a picture clip, in line order.
    static std::vector<std::string> codes(const ClipItem& item);
    // Calls, web links and addresses found in a short text; at most four.
    static std::vector<SmartAction> detected(std::string_view text);
};

} // namespace quillmere
