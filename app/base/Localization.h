#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QObject>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The interface language in use, its string tables and the change signal.
// The shared instance reads the application's standard defaults; tests make
// their own over a temporary domain.
class Localization : public QObject {
    Q_OBJECT

public:
    // The name the language change is known by.
    static constexpr const char* kChangedName = "QuillmereLanguageChanged";

    Localization(UserDefaults& defaults, Bundle mainBundle, QObject* parent = nullptr);

    static Localization& shared();

    // The code in use; empty follows the system. Read from "app.language"
    // on first use, afterwards set only by the language preference.
    const std::string& currentLanguage();
    void setCurrentLanguage(std::string code);

    // The tables of a language: its folder when the bundle has one, else the
    // bundle's own choice for the system's languages. One entry is cached.
    std::shared_ptr<const StringTable> bundle(const std::string& code);

    // Looks the English key up in the current language and formats it with
    // that language's locale (the system's when following the system).
    std::string localize(std::string_view key, std::span<const FormatArgument> arguments);

    // The main bundle's localisations for the system's languages, the first
    // being the one shown when following the system.
    std::vector<std::string> preferredLocalizations();

    // Announces a language change to every open window.
    void postChanged() { emit changed(); }

signals:
    // "QuillmereLanguageChanged"
    void changed();

private:
    struct CachedTables {
        std::string language;
        std::shared_ptr<const StringTable> tables;
    };
    struct CachedStyle {
        std::string language;
        NumberStyle style;
    };

    const NumberStyle& numberStyle(const std::string& code);

    UserDefaults& defaults_;
    Bundle mainBundle_;
    std::optional<std::string> currentLanguage_;
    std::optional<CachedTables> cached_;
    std::optional<CachedStyle> cachedStyle_;
};

} // namespace quillmere
