#include "app/selftest/SettingsFilesSuite.h"
#include "app/selftest/ResultText.h"

#include "app/base/Preferences.h"
#include "app/base/ShortcutAction.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/kit/BitmapImage.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/settings/ConfigPacks.h"
#include "app/settings/ConfigSettings.h"
#include "core/support/ImageCodec.h"
#include "platform/foundation/AtomicFile.h"

#include <algorithm>
#include <fstream>

namespace quillmere::SelfTest {

namespace {

// The extension list of the settings file's exported type; none when any
// level is missing or of another kind.
bool declaresExtension(const Bundle& bundle)
{
    const auto types = bundle.infoValue("UTExportedTypeDeclarations");
    const auto* list = types ? types->get<PropertyValue::Array>() : nullptr;
    if (!list)
        return false;
    for (const PropertyValue& type : *list) {
        const auto* entry = type.get<PropertyValue::Dictionary>();
        if (!entry)
            continue;
        const auto identifier = entry->find("UTTypeIdentifier");
        const auto* name = identifier != entry->end() ? identifier->second.get<std::string>() : nullptr;
        if (!name || *name != ConfigPack::formatName)
            continue;
        const auto tags = entry->find("UTTypeTagSpecification");
        const auto* typeTags = tags != entry->end() ? tags->second.get<PropertyValue::Dictionary>() : nullptr;
        if (!typeTags)
            return false;
        const auto extensions = typeTags->find("public.filename-extension");
        const auto* names = extensions != typeTags->end() ? extensions->second.get<PropertyValue::Array>() : nullptr;
        if (!names)
            return false;
        return std::any_of(names->begin(), names->end(), [](const PropertyValue& value) {
            const auto* text = value.get<std::string>();
            return text && *text == ConfigPack::fileExtension;
        });
    }
    return false;
}

std::vector<std::string> actionNames()
{
    std::vector<std::string> names;
    for (ShortcutAction action : shortcut_action::available())
        names.emplace_back(shortcut_action::rawValue(action));
    return names;
}

struct Exported {
    ConfigPack pack;
    std::size_t bytes = 0;
};

std::optional<Exported> exportAndReadBack(const SettingsFilesRig& rig, std::size_t& exportedSettings)
{
    try {
        const ConfigPack exported = rig.snapshot(true);
        exportedSettings = exported.settings.size();
        const std::string data = exported.data();
        // The file holds the user's snippets and rules: private to the account.
        writeFileAtomically(rig.folder / "Settings.quillmereconfig", data, 0600);
        return Exported{ConfigPack::read(data), data.size()};
    } catch (const std::exception& error) {
        rig.sinks.check(false, std::string("export the settings to a file (") + error.what() + ")");
        return std::nullopt;
    }
}

void logoKept(const SettingsFilesRig& rig)
{
    const Bytes png = image::encodePng(toBitmap(rig.picture));
    const auto name = png.empty() ? std::nullopt : rig.storeLogo(png);
    if (!name) {
        rig.sinks.check(false, "a logo from a settings file is kept");
        return;
    }
    const auto stored = rig.logoImage(*name);
    rig.sinks.check(stored && stored->width() <= WatermarkLogos::maxImportSide,
                    "a logo from a settings file is kept, at most 1024 px");
    if (const auto folder = rig.logoFolder()) {
        std::error_code ignored;
        std::filesystem::remove(*folder / *name, ignored);
    }
}

void logosRefused(const SettingsFilesRig& rig)
{
    Bytes fake{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    for (char letter : std::string_view("not really a picture"))
        fake.push_back(static_cast<std::uint8_t>(letter));
    const auto fakeName = rig.storeLogo(fake);
    const auto large = makeImage(ConfigPack::maxLogoPixels + 1, 4, "");
    const Bytes largePng = large ? image::encodePng(toBitmap(*large)) : Bytes{};
    const auto largeName = largePng.empty() ? std::nullopt : rig.storeLogo(largePng);
    // A wrongly stored logo stays where it is: the failure shows it.
    rig.sinks.check(!fakeName && !largePng.empty() && !largeName, "a fake or oversized logo in a settings file is refused");
}

} // namespace

SettingsFilesRig SettingsFilesRig::shipped(const SuiteContext& context)
{
    SettingsFilesRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.picture = context.picture;
    rig.unmapped = &ConfigSettings::unmapped;
    rig.bundle = &Bundle::main;
    rig.snapshot = [](bool logos) { return ConfigPacks::shared().snapshot(logos); };
    rig.presetCount = [] { return Preferences::shared().watermarkPresets().items().size(); };
    rig.storeLogo = &ConfigPacks::storeLogo;
    rig.logoImage = &WatermarkLogos::image;
    rig.logoFolder = &WatermarkLogos::folder;
    return rig;
}

void settingsFiles(const SettingsFilesRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const std::vector<std::string> unmapped = rig.unmapped();
    sinks.check(unmapped.empty(), "every setting a settings file carries is a preference (" + quotedList(unmapped) + ")");
    sinks.check(declaresExtension(rig.bundle()), "the app declares the .quillmereconfig file type");

    std::size_t exportedSettings = 0;
    if (const auto readBack = exportAndReadBack(rig, exportedSettings)) {
        const ConfigImport plan(readBack->pack, rig.snapshot(false), ConfigImport::Mode::merge, actionNames());
        sinks.check(plan.settingChanges().empty() && plan.shortcutChanges().empty() &&
                        readBack->pack.settings.size() == exportedSettings,
                    "the settings read back from their own file change nothing (" +
                        std::to_string(readBack->pack.settings.size()) + " settings, " +
                        std::to_string(readBack->bytes / 1024) + " KB)");
        sinks.check(readBack->pack.watermarks && readBack->pack.watermarks->presets.size() == rig.presetCount(),
                    "the watermark presets go into the file");
    }
    logoKept(rig);
    logosRefused(rig);
}

} // namespace quillmere::SelfTest
