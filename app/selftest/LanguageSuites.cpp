#include "app/selftest/LanguageSuites.h"
#include "app/selftest/ResultText.h"

#include "app/base/AppLanguage.h"
#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/base/QuillmereLocale.h"
#include "app/base/ShortcutAction.h"
#include "app/kit/BitmapImage.h"
#include "app/selftest/OffscreenView.h"
#include "app/selftest/PreferenceKeeper.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/TextRecognizer.h"

#include <QLabel>

#include <algorithm>

namespace quillmere::SelfTest {

namespace {

QString text(Localization& localization, const char* key)
{
    return localizedString(localization, key, {});
}

QString countMessage(Localization& localization)
{
    return localizedString(localization, "Hid %d private details", {LocalizedArgument(3)});
}

void chineseBranch(const LanguageRig& rig, Localization& localization)
{
    const Sinks& sinks = rig.sinks;
    const QString area = text(localization, "Capture Area");
    const QString areaAction = localizedString(
        localization, std::string(shortcut_action::englishTitle(ShortcutAction::captureArea)), {});
    sinks.check(area == QStringLiteral("截取区域") && areaAction == area, "menus and shortcuts are in Chinese");
    const QString count = countMessage(localization);
    sinks.check(count == QStringLiteral("已隐藏 3 处隐私信息"),
                "messages with numbers are filled in (" + count.toStdString() + ")");
    sinks.check(text(localization, "Crop (C)") == QStringLiteral("裁剪（C）") &&
                    text(localization, "Images") == QStringLiteral("图片"),
                "tools and filters are in Chinese");
}

void languageBranch(const LanguageRig& rig, Localization& localization, const std::string& code)
{
    const Sinks& sinks = rig.sinks;
    const QString area = text(localization, "Capture Area");
    const QString count = countMessage(localization);
    if (code.starts_with("zh")) {
        chineseBranch(rig, localization);
    } else if (code.starts_with("ja")) {
        sinks.check(area == QStringLiteral("範囲を撮影") && count == QStringLiteral("3 件の個人情報を隠しました"),
                    "menus and messages are in Japanese (" + count.toStdString() + ")");
    } else if (code.starts_with("de")) {
        sinks.check(area == QStringLiteral("Bereich aufnehmen") && count == QStringLiteral("3 private Angaben ausgeblendet"),
                    "menus and messages are in German (" + count.toStdString() + ")");
    } else {
        sinks.check(area == QStringLiteral("Capture Area") && count == QStringLiteral("Hid 3 private details"),
                    "in English the text is the English itself");
        sinks.check(text(localization, "Pin (screenshot)") == QStringLiteral("Pin"),
                    "a word with two meanings still reads plainly in English");
    }
}

std::optional<PropertyValue> storedLanguages(const Preferences& preferences)
{
    // What the desktop reads at the next start: the domain file as written.
    const UserDefaults& defaults = preferences.defaults();
    const UserDefaults onDisk(defaults.domain(), defaults.filePath().parent_path());
    return onDisk.object("AppleLanguages");
}

bool firstIsGerman(const std::optional<PropertyValue>& stored)
{
    const auto* list = stored ? stored->get<PropertyValue::Array>() : nullptr;
    if (!list || list->empty())
        return false;
    const bool allText = std::all_of(list->begin(), list->end(), [](const PropertyValue& entry) {
        return entry.is<std::string>();
    });
    return allText && *list->front().get<std::string>() == "de";
}

// "Clipboard History" at 40 points in black on white, retitled at every
// language change.
class ProbeView {
public:
    explicit ProbeView(Localization& localization) : host_(QSize(700, 120))
    {
        auto* label = new QLabel;
        label->setMargin(20);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        QFont font = label->font();
        font.setPointSizeF(40);
        label->setFont(font);
        host_.put(label);
        QuillmereLocale::apply(label, localization, [label, &localization] {
            label->setText(text(localization, "Clipboard History"));
        });
        label->setText(text(localization, "Clipboard History"));
    }

    std::string read(const LanguageRig& rig)
    {
        host_.settle(rig.sinks);
        const QImage picture = drawView(*host_.view());
        if (picture.isNull())
            return {};
        const auto found = offMainThread<std::optional<std::string>>(
            rig.sinks, 60, [recognize = rig.recognizeText, picture] { return recognize(picture); });
        QString read = QString::fromStdString(found.value_or(std::nullopt).value_or(""));
        return read.replace(u'\n', u' ').trimmed().toStdString();
    }

private:
    OffscreenView host_;
};

} // namespace

LanguageRig LanguageRig::shipped(const SuiteContext& context)
{
    LanguageRig rig;
    rig.sinks = context.sinks;
    rig.preferences = &Preferences::shared();
    rig.localization = &Localization::shared();
    rig.bundle = &Bundle::main;
    rig.recognizeText = [](const QImage& picture) { return TextRecognizer::recognize(toBitmap(picture)); };
    return rig;
}

void languages(const LanguageRig& rig)
{
    const Sinks& sinks = rig.sinks;
    Localization& localization = *rig.localization;
    const Bundle bundle = rig.bundle();
    // The language the texts are looked up in: the chosen one, else the
    // bundle's pick from the preferred list.
    std::string code = localization.currentLanguage();
    if (code.empty()) {
        const std::vector<std::string> preferred = localization.preferredLocalizations();
        code = preferred.empty() ? "?" : preferred.front();
    }
    std::vector<std::string> carriedLanguages = bundle.localizations();
    std::sort(carriedLanguages.begin(), carriedLanguages.end());
    sinks.info("interface language: " + code + " (of " + quotedList(carriedLanguages) + ")");

    const auto has = [&carriedLanguages](const char* language) {
        return std::find(carriedLanguages.begin(), carriedLanguages.end(), language) != carriedLanguages.end();
    };
    sinks.check(has("zh-Hans") && has("ja") && has("de"), "the app carries its Chinese, Japanese and German translations");
    languageBranch(rig, localization, code);

    sinks.check(text(localization, "Pin (screenshot)") != QStringLiteral("Pin (screenshot)"),
                "the screenshot's Pin has its own translation");
}

void languageChoice(const LanguageRig& rig)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = *rig.preferences;
    Localization& localization = *rig.localization;
    SettingsKeeper keeper(preferences);
    keeper.keep("app.language", &Preferences::language, &Preferences::setLanguage).keepStored("AppleLanguages");

    ProbeView probe(localization);
    preferences.setLanguage(QStringLiteral("de"));
    sinks.check(text(localization, "Capture Area") == QStringLiteral("Bereich aufnehmen") &&
                    countMessage(localization) == QStringLiteral("3 private Angaben ausgeblendet"),
                "choosing German: menus and messages switch at once");
    const std::string german = probe.read(rig);
    sinks.check(german.find("Zwischenablageverlauf") != std::string::npos,
                "choosing German: an open window switches at once (" + german + ")");
    sinks.check(firstIsGerman(storedLanguages(preferences)), "and the system's own panels follow from the next launch");

    preferences.setLanguage(QStringLiteral("en"));
    const std::string english = probe.read(rig);
    sinks.check(text(localization, "Capture Area") == QStringLiteral("Capture Area") &&
                    english.find("Clipboard History") != std::string::npos,
                "choosing English switches back, no reopening (" + english + ")");

    preferences.setLanguage(QString());
    sinks.check(!storedLanguages(preferences) && AppLanguage::chosen(preferences) == AppLanguage::system,
                "Same as System takes the choice away again");
}

} // namespace quillmere::SelfTest
