#include "app/base/Shortcut.h"

#include "platform/desktop/KeyboardLayout.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <limits>

namespace quillmere {

namespace {

// What the platform's dictionary bridging accepts as an integer: an
// integer, or a real number with no fraction.
std::optional<std::int64_t> asInteger(const PropertyValue& value)
{
    if (const auto* integer = value.get<std::int64_t>())
        return *integer;
    if (const auto* real = value.get<double>()) {
        if (std::isfinite(*real) && std::trunc(*real) == *real && std::fabs(*real) < 9.0e18)
            return static_cast<std::int64_t>(*real);
    }
    return std::nullopt;
}

} // namespace

ChordKeys Shortcut::keys() const
{
    using namespace desktop;
    ChordKeys chord;
    chord.ctrl = (modifiers & modifier::command) != 0;
    chord.alt = (modifiers & modifier::option) != 0;
    chord.shift = (modifiers & modifier::shift) != 0;
    chord.super = (modifiers & modifier::control) != 0;
    chord.keyCode = keyCode;
    chord.key = key;
    return chord;
}

std::string Shortcut::display(const KeyWord& word) const
{
    return chord_text::text(keys(), word);
}

PropertyValue::Dictionary Shortcut::storedForm() const
{
    return {
        {"keyCode", PropertyValue(std::int64_t{keyCode})},
        {"modifiers", PropertyValue(static_cast<std::int64_t>(modifiers))},
        {"key", PropertyValue(key)},
    };
}

Shortcut::Stored Shortcut::fromStored(const std::optional<PropertyValue>& value)
{
    if (!value || !value->is<PropertyValue::Dictionary>())
        return std::nullopt;
    const auto& dictionary = *value->get<PropertyValue::Dictionary>();
    const auto field = [&](const char* name) -> const PropertyValue* {
        const auto found = dictionary.find(name);
        return found == dictionary.end() ? nullptr : &found->second;
    };
    const PropertyValue* keyCode = field("keyCode");
    const PropertyValue* modifiers = field("modifiers");
    const PropertyValue* key = field("key");
    const auto code = keyCode ? asInteger(*keyCode) : std::nullopt;
    const auto flags = modifiers ? asInteger(*modifiers) : std::nullopt;
    if (!code || !flags || *flags < 0 || !key || !key->is<std::string>()
        || *code < std::numeric_limits<int>::min() || *code > std::numeric_limits<int>::max())
        return std::optional<Shortcut>{};
    return std::optional<Shortcut>{Shortcut{static_cast<int>(*code), static_cast<desktop::ModifierFlags>(*flags),
        *key->get<std::string>()}};
}

Shortcut::Stored Shortcut::saved(const UserDefaults& defaults, std::string_view defaultsKey)
{
    return fromStored(defaults.object(defaultsKey));
}

void Shortcut::save(UserDefaults& defaults, const std::optional<Shortcut>& shortcut, std::string_view defaultsKey)
{
    defaults.set(defaultsKey, PropertyValue(shortcut ? shortcut->storedForm() : PropertyValue::Dictionary{}));
}

std::optional<int> Shortcut::keyCodeTyping(std::string_view typing, const desktop::KeyboardLayout* in)
{
    if (!in)
        return std::nullopt;
    return in->keyCodeTyping(typing);
}

} // namespace quillmere
