#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/foundation/Bundle.h"

#include <functional>
#include <optional>
#include <string>

namespace quillmere {
class Localization;
class Preferences;
} // namespace quillmere

namespace quillmere::SelfTest {

// The translations the app carries reach its texts, and a language chosen
// in the settings takes effect at once, also in an open window and in the
// list the desktop reads at the next start.
struct LanguageRig {
    Sinks sinks;
    Preferences* preferences = nullptr;
    Localization* localization = nullptr;
    std::function<Bundle()> bundle;
    std::function<std::optional<std::string>(const QImage&)> recognizeText;

    static LanguageRig shipped(const SuiteContext& context);
};

void languages(const LanguageRig& rig);
void languageChoice(const LanguageRig& rig);

} // namespace quillmere::SelfTest
