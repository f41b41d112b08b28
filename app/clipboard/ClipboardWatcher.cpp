#include "app/clipboard/ClipboardWatcher.h"

#include "app/clipboard/PastedPicture.h"
#include "app/shell/Preferences.h"
#include "core/history/ClipRules.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Workspace.h"

#include <QString>
#include <QUrl>

#include <algorithm>

namespace quillmere {

using namespace desktop;

namespace {

CopiedBytes bytesOf(const QByteArray& data)
{
    return CopiedBytes(data.begin(), data.end());
}

std::optional<std::string> frontBundleIdentifier()
{
    const auto front = Workspace::shared().frontmostApplication();
    if (!front || front->bundleIdentifier.empty())
        return std::nullopt;
    return front->bundleIdentifier;
}

bool onlyWhiteSpace(const std::string& text)
{
    return QString::fromUtf8(text).trimmed().isEmpty();
}

bool has(const std::vector<std::string>& types, std::string_view type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

ClipboardWatcher::ClipboardWatcher(Pasteboard& pasteboard, Preferences& preferences, OnCopy onCopy, QObject* parent)
    : QObject(parent)
    , pasteboard_(pasteboard)
    , preferences_(preferences)
    , onCopy_(std::move(onCopy))
    , lastCount_(pasteboard.changeCount())
{
    timer_.setInterval(pollMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &ClipboardWatcher::check);
}

ClipboardWatcher::~ClipboardWatcher()
{
    workers_.clear();
    workers_.waitForDone();
}

const std::set<std::string, std::less<>>& ClipboardWatcher::privateTypes()
{
    static const std::set<std::string, std::less<>> types = [] {
        std::set<std::string, std::less<>> all(ClipRules::privateTypes.begin(), ClipRules::privateTypes.end());
        all.insert(ClipRules::selfCopyTypes.begin(), ClipRules::selfCopyTypes.end());
        return all;
    }();
    return types;
}

void ClipboardWatcher::start()
{
    if (timer_.isActive())
        return;
    lastCount_ = pasteboard_.changeCount();
    timer_.start();
}

void ClipboardWatcher::check()
{
    // The count is taken before any rule, so a refused copy (one made
    // while paused too) is never looked at again.
    const long count = pasteboard_.changeCount();
    if (count == lastCount_)
        return;
    lastCount_ = count;
    if (preferences_.paused())
        return;

    const std::optional<std::string> app = frontBundleIdentifier();
    if (app) {
        const auto rule = preferences_.appRules().find(*app);
        if (rule != preferences_.appRules().end() && rule->second == AppRule::skip)
            return;
    }

    const std::vector<std::string> types = pasteboard_.types();
    if (types.empty() || Permissions::shared().secureKeyboardEntry())
        return;
    const bool recordRemote = preferences_.recordRemote();
    for (const std::string& type : types)
        if (privateTypes().contains(type) || (!recordRemote && type == ClipRules::remoteType))
            return;

    if (takeFiles(pasteboard_.strings(pasteboardType::fileURL), app))
        return;
    if (has(types, pasteboardType::png)) {
        takePicture(pasteboardType::png, app);
    } else if (has(types, pasteboardType::tiff)) {
        takePicture(pasteboardType::tiff, app);
    } else if (const auto text = pasteboard_.string(pasteboardType::string)) {
        takeText(*text, app);
    }
}

bool ClipboardWatcher::takeFiles(const std::vector<std::string>& urls, const std::optional<std::string>& app)
{
    CopiedFiles copy;
    for (const std::string& text : urls) {
        const QUrl url(QString::fromStdString(text));
        if (url.isLocalFile())
            copy.files.emplace_back(url.toLocalFile().toStdString());
    }
    // Addresses that are not files leave the copy to the later rules.
    if (copy.files.empty())
        return false;
    if (preferences_.recordFiles())
        onCopy_(std::move(copy), app);
    return true;
}

void ClipboardWatcher::takeText(const std::string& text, const std::optional<std::string>& app)
{
    if (!ClipRules::isRecordableText(text) || onlyWhiteSpace(text))
        return;
    if (ClipRules::kind(text) == ClipKind::link) {
        if (preferences_.recordLinks())
            onCopy_(CopiedText{text, std::nullopt}, app);
        return;
    }
    if (!preferences_.recordText())
        return;
    if (const auto rtf = pasteboard_.data(pasteboardType::rtf); rtf && std::size_t(rtf->size()) <= maxRtfBytes) {
        onCopy_(CopiedText{text, bytesOf(*rtf)}, app);
        return;
    }
    if (const auto html = pasteboard_.data(pasteboardType::html);
        html && std::size_t(html->size()) <= maxHtmlBytes && rtfFromHtml_) {
        convert(lastCount_, app, [text, html = html->toStdString(), rtfFromHtml = rtfFromHtml_]() -> std::optional<Copied> {
            CopiedText copy{text, std::nullopt};
            if (const auto rtf = rtfFromHtml(html))
                copy.rich = CopiedBytes(rtf->begin(), rtf->end());
            return copy;
        });
        return;
    }
    onCopy_(CopiedText{text, std::nullopt}, app);
}

void ClipboardWatcher::takePicture(const std::string& type, const std::optional<std::string>& app)
{
    if (!preferences_.recordImages())
        return;
    const auto bytes = pasteboard_.data(type);
    if (!bytes || std::size_t(bytes->size()) > maxPictureBytes)
        return;
    convert(lastCount_, app, [bytes = *bytes, type]() -> std::optional<Copied> {
        const auto view = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        auto png = pastedPicture::png(view, type);
        if (!png)
            return std::nullopt;
        return CopiedImage{std::move(*png)};
    });
}

void ClipboardWatcher::convert(long count, std::optional<std::string> app, std::function<std::optional<Copied>()> work)
{
    workers_.start([this, count, app = std::move(app), work = std::move(work)] {
        std::optional<Copied> copied = work();
        if (!copied)
            return;
        // Posted to the watcher itself: once it is gone the delivery is too.
        QMetaObject::invokeMethod(
            this,
            [this, count, app, copied = std::move(*copied)]() mutable {
                if (pasteboard_.changeCount() != count || !isRunning())
                    return;
                onCopy_(std::move(copied), app);
            },
            Qt::QueuedConnection);
    });
}

} // namespace quillmere
