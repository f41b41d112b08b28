#include "platform/desktop/DesktopTexts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

namespace quillmere::desktop {

UserDefaults& appDefaults()
{
    static UserDefaults defaults(Bundle::main().identifier().value_or("app.quillmere.Quillmere"));
    return defaults;
}

std::string desktopText(const Bundle& bundle, const std::string& language, std::string_view english)
{
    const StringTable table = bundle.strings(language);
    const std::string* text = table.find(english);
    return text ? *text : std::string(english);
}

QString desktopText(std::string_view english)
{
    UserDefaults& defaults = appDefaults();
    defaults.synchronize();
    const Bundle bundle = Bundle::main();
    std::string language = defaults.stringForKey("app.language").value_or("");
    if (language.empty()) {
        std::vector<std::string> preferred = defaults.stringArrayForKey("AppleLanguages").value_or(std::vector<std::string>{});
        for (std::string& code : systemPreferredLanguages())
            preferred.push_back(std::move(code));
        const std::vector<std::string> chosen = bundle.preferredLocalizations(preferred);
        language = chosen.empty() ? "en" : chosen.front();
    }
    return QString::fromStdString(desktopText(bundle, language, english));
}

} // namespace quillmere::desktop
