#include "app/clipboard/SmartActionsMenu.h"

#include "app/base/L.h"
#include "app/clipboard/ClipboardService.h"
#include "app/kit/MenuAction.h"
#include "app/kit/Toast.h"
#include "core/history/SmartAction.h"
#include "core/support/Graphemes.h"
#include "platform/desktop/Workspace.h"

#include <QMenu>
#include <QUrl>
#include <QUrlQuery>

#include <filesystem>
#include <type_traits>

namespace quillmere {

namespace {

// No map application takes a "maps:" address here: a web map searches it.
const QString mapSearch = QStringLiteral("https://www.openstreetmap.org/search");

void openIfValid(const QUrl& url)
{
    if (url.isValid() && !url.scheme().isEmpty())
        desktop::Workspace::shared().open(url);
}

void copyValue(ClipboardService& service, Localization& localization, const std::string& value)
{
    service.copyText(value);
    Toast::show(localizedString(localization, "Copied %@", {value}), QStringLiteral("paintpalette"));
}

QString linkTitle(const std::string& address)
{
    const QUrl url(QString::fromStdString(address));
    return url.host().isEmpty() ? QString::fromStdString(address) : url.host();
}

QUrl callURL(const std::string& number)
{
    QString kept;
    for (const QChar c : QString::fromStdString(number))
        if (c.isNumber() || c == u'+')
            kept += c;
    return QUrl(QStringLiteral("tel:") + kept, QUrl::StrictMode);
}

QUrl mapURL(const std::string& address)
{
    QUrl url(mapSearch);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("query"), QString::fromStdString(address));
    url.setQuery(query);
    return url;
}

bool anyExists(const std::vector<std::filesystem::path>& paths)
{
    std::error_code error;
    for (const auto& path : paths)
        if (std::filesystem::exists(path, error))
            return true;
    return false;
}

} // namespace

QString SmartActionsMenu::shortened(std::string_view text)
{
    const std::vector<std::string_view> pieces = utf8::graphemes(text);
    if (pieces.size() <= std::size_t(titleCharacters))
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    const std::string_view last = pieces[std::size_t(titleCharacters) - 1];
    const std::size_t end = std::size_t(last.data() + last.size() - text.data());
    return QString::fromUtf8(text.data(), qsizetype(end)) + u'…';
}

int SmartActionsMenu::addEntries(QMenu& menu, const ClipItem& item, ClipboardService& service,
                                 Localization& localization)
{
    const auto title = [&](std::string_view key, const QString& argument) {
        return localizedString(localization, key, {argument});
    };
    const std::vector<SmartAction> actions = SmartAction::actions(item);
    int added = 0;

    QMenu* colours = nullptr;
    for (const SmartAction& action : actions) {
        const auto* colour = std::get_if<SmartAction::CopyColor>(&action.value);
        if (!colour)
            continue;
        if (!colours) {
            colours = menu.addMenu(localizedString(localization, "Copy Colour As", {}));
            ++added;
        }
        MenuAction::addItem(*colours, QString::fromStdString(colour->title + "   " + colour->value),
                            [&service, &localization, value = colour->value] { copyValue(service, localization, value); });
    }

    for (const SmartAction& action : actions) {
        std::visit(
            [&](const auto& found) {
                using Found = std::decay_t<decltype(found)>;
                if constexpr (std::is_same_v<Found, SmartAction::OpenLink>) {
                    const QUrl url(QString::fromStdString(found.url));
                    MenuAction::addItem(menu, title("Open %@", linkTitle(found.url)), [url] { openIfValid(url); });
                    ++added;
                } else if constexpr (std::is_same_v<Found, SmartAction::Email>) {
                    const QUrl url(QStringLiteral("mailto:") + QString::fromStdString(found.address), QUrl::StrictMode);
                    MenuAction::addItem(menu, title("New Email to %@", QString::fromStdString(found.address)),
                                        [url] { openIfValid(url); });
                    ++added;
                } else if constexpr (std::is_same_v<Found, SmartAction::Call>) {
                    const QUrl url = callURL(found.number);
                    MenuAction::addItem(menu, title("Call %@", QString::fromStdString(found.number)),
                                        [url] { openIfValid(url); });
                    ++added;
                } else if constexpr (std::is_same_v<Found, SmartAction::ShowOnMap>) {
                    const QUrl url = mapURL(found.address);
                    MenuAction::addItem(menu, title("Show “%@” in Maps", shortened(found.address)),
                                        [url] { openIfValid(url); });
                    ++added;
                } else if constexpr (std::is_same_v<Found, SmartAction::CopyCode>) {
                    MenuAction::addItem(menu, title("Copy “%@”", shortened(found.payload)),
                                        [&service, &localization, value = found.payload] {
                                            copyValue(service, localization, value);
                                        });
                    ++added;
                }
            },
            action.value);
    }

    if (item.kind == ClipKind::files) {
        const std::vector<std::filesystem::path> paths = item.fileURLs();
        if (anyExists(paths)) {
            std::vector<QUrl> files;
            for (const auto& path : paths)
                files.push_back(QUrl::fromLocalFile(QString::fromStdString(path.string())));
            MenuAction::addItem(menu, localizedString(localization, "Show in Finder", {}),
                                [files] { desktop::Workspace::shared().reveal(files); });
            ++added;
        }
    }
    return added;
}

} // namespace quillmere
