#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace quillmere {
class Bundle;
class UserDefaults;
} // namespace quillmere

namespace quillmere::desktop {

// The app's own preferences domain, read afresh by synchronize(); the
// desktop layer reads the few keys it follows (the language, the places of
// status items) from it.
UserDefaults& appDefaults();

// A text the desktop layer shows itself, in the app's interface language:
// the one in "app.language", else the bundle's choice for the user's
// languages. The English text is the key and the fallback.
QString desktopText(std::string_view english);
// The same in a given language of a given bundle.
std::string desktopText(const Bundle& bundle, const std::string& language, std::string_view english);

} // namespace quillmere::desktop
