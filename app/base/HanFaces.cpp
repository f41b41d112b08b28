#include "app/base/HanFaces.h"

#include "app/base/Localization.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QWidget>

namespace quillmere::HanFaces {

namespace {

// Every family a font of the app may ask for by name: the installed ones
// and the names that stand for the desktop's choices.
QStringList familiesAskedFor()
{
    QStringList families = QFontDatabase::families();
    families << QStringLiteral("sans-serif") << QStringLiteral("serif") << QStringLiteral("monospace")
             << QApplication::font().families();
    for (const auto kind : {QFontDatabase::GeneralFont, QFontDatabase::FixedFont, QFontDatabase::TitleFont})
        families << QFontDatabase::systemFont(kind).families();
    families.removeDuplicates();
    return families;
}

std::string shownLanguage(Localization& localization)
{
    const std::string& chosen = localization.currentLanguage();
    if (!chosen.empty())
        return chosen;
    const std::vector<std::string> system = localization.preferredLocalizations();
    return system.empty() ? std::string() : system.front();
}

} // namespace

QString preferred(const std::string& language)
{
    QString face;
    if (language == "zh-Hans")
        face = QStringLiteral("Noto Sans CJK SC");
    else if (language == "ja")
        face = QStringLiteral("Noto Sans CJK JP");
    return QFontDatabase::hasFamily(face) ? face : QString();
}

void use(const std::string& language)
{
    const QString face = preferred(language);
    // A substitute is tried before the system's fallbacks, for characters
    // the asked-for family lacks; the face itself needs none.
    for (const QString& family : familiesAskedFor()) {
        QFont::removeSubstitutions(family);
        if (!face.isEmpty() && family.compare(face, Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(family, face);
    }
    // Qt keeps the faces it found for each font; drop them so that the next
    // layout asks again (this thread's; workers' go when their threads end).
    QFont::cleanup();
    for (QWidget* window : QApplication::topLevelWidgets())
        window->update();
}

void follow(Localization& localization)
{
    use(shownLanguage(localization));
    QObject::connect(&localization, &Localization::changed, &localization,
                     [&localization] { use(shownLanguage(localization)); });
}

} // namespace quillmere::HanFaces
