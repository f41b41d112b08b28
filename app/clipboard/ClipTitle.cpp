#include "app/clipboard/ClipTitle.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/TitleFit.h"
#include "app/clipboard/AppIcons.h"
#include "core/support/RelativeDate.h"

namespace quillmere {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

// The first piece between line breaks that is not empty.
std::optional<QString> firstLine(const QString& text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        if (i > start)
            return text.mid(start, i - start);
        start = i + 1;
    }
    return std::nullopt;
}

} // namespace

QString clipTitle(const ClipItem& item)
{
    switch (item.kind) {
    case ClipKind::text:
    case ClipKind::link: {
        const QString text = QString::fromStdString(item.text);
        return trimmedOfSpacesAndTabs(firstLine(text).value_or(text));
    }
    case ClipKind::image:
        if (item.ocrText)
            if (const auto line = firstLine(QString::fromStdString(*item.ocrText)))
                return QStringLiteral("Image \u00B7 ") + *line;
        return L("Image");
    case ClipKind::files: {
        const auto paths = item.fileURLs();
        if (paths.size() == 1)
            return QString::fromStdString(paths.front().filename().string());
        return QString::number(paths.size()) + QStringLiteral(" files");
    }
    }
    return {};
}

QString relativeTime(double moment, double now, Localization& localization)
{
    return QString::fromStdString(dates::relativeDate(moment, now, localization.currentLanguage()));
}

QString clipSubtitle(const ClipItem& item, AppIcons& icons, Localization& localization, double now)
{
    const QString when = relativeTime(item.used, now, localization);
    if (const auto name = icons.name(item.app))
        return *name + QStringLiteral(" \u00B7 ") + when;
    return when;
}

} // namespace quillmere
