#include "app/base/QuillmereLocale.h"

#include "app/base/Localization.h"

#include <QWidget>

namespace quillmere::QuillmereLocale {

QLocale locale(const QString& language)
{
    return language.isEmpty() ? QLocale::system() : QLocale(language);
}

void apply(QWidget* window, std::function<void()> retitle)
{
    apply(window, Localization::shared(), std::move(retitle));
}

void apply(QWidget* window, Localization& localization, std::function<void()> retitle)
{
    const auto follow = [window, &localization] {
        window->setLocale(locale(QString::fromStdString(localization.currentLanguage())));
    };
    follow();
    QObject::connect(&localization, &Localization::changed, window, [follow, retitle = std::move(retitle)] {
        follow();
        if (retitle)
            retitle();
    });
}

} // namespace quillmere::QuillmereLocale
