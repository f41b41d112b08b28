#include "app/capture/PreviewButton.h"

#include "app/base/Localization.h"

namespace quillmere {

QString lookedUp(const QString& key)
{
    Localization& localization = Localization::shared();
    return QString::fromStdString(localization.bundle(localization.currentLanguage())->lookup(key.toStdString()));
}

void PreviewExtras::append(PreviewButton button)
{
    quick_.push_back(std::move(button));
    emit quickChanged();
}

} // namespace quillmere
