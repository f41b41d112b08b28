#include "app/clipboard/ClipboardWatcher.h"

#include "app/base/Preferences.h"
#include "app/clipboard/PastedPicture.h"
#include "core/history/ClipRules.h"
#include "core/support/CharacterClass.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/Log.h"

#include <QPointer>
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
    // Stops at the first other character: cheap on a huge copy.
    return charset::trimUnicodeWhiteSpace(text).empty();
}

bool has(const std::vector<std::string>& types, std::string_view type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// What the preferences let the watcher record, taken at the poll.
struct Recordable {
    bool files;
    bool links;
    bool text;
    bool images;
    bool remote;
    ClipboardWatcher::RtfFromHtml rtfFromHtml;
};

// What a read found: a copy to hand over, or work that makes one.
struct Reading {
    std::optional<Copied> copied;
    std::function<std::optional<Copied>()> conversion;
};

// Nothing when none of the addresses is a local file.
std::optional<CopiedFiles> filesOf(const std::vector<std::string>& urls)
{
    CopiedFiles copy;
    for (const std::string& text : urls) {
        const QUrl url(QString::fromStdString(text));
        if (url.isLocalFile())
            copy.files.emplace_back(url.toLocalFile().toStdString());
    }
    if (copy.files.empty())
        return std::nullopt;
    return copy;
}

Reading readText(const Pasteboard& pasteboard, const std::string& text, const Recordable& recordable)
{
    if (!ClipRules::isRecordableText(text) || onlyWhiteSpace(text))
        return {};
    if (ClipRules::kind(text) == ClipKind::link)
        return recordable.links ? Reading{CopiedText{text, std::nullopt}, {}} : Reading{};
    if (!recordable.text)
        return {};
    if (const auto rtf = pasteboard.data(pasteboardType::rtf);
        rtf && std::size_t(rtf->size()) <= ClipboardWatcher::maxRtfBytes)
        return {CopiedText{text, bytesOf(*rtf)}, {}};
    if (const auto html = pasteboard.data(pasteboardType::html);
        html && std::size_t(html->size()) <= ClipboardWatcher::maxHtmlBytes && recordable.rtfFromHtml)
        return {std::nullopt, [text, html = html->toStdString(), rtfFromHtml = recordable.rtfFromHtml]() -> std::optional<Copied> {
                    CopiedText copy{text, std::nullopt};
                    if (const auto rtf = rtfFromHtml(html))
                        copy.rich = CopiedBytes(rtf->begin(), rtf->end());
                    return copy;
                }};
    return {CopiedText{text, std::nullopt}, {}};
}

Reading readPicture(const Pasteboard& pasteboard, const std::string& type, const Recordable& recordable)
{
    if (!recordable.images)
        return {};
    const auto bytes = pasteboard.data(type);
    if (!bytes || std::size_t(bytes->size()) > ClipboardWatcher::maxPictureBytes)
        return {};
    return {std::nullopt, [bytes = *bytes, type]() -> std::optional<Copied> {
                const auto view = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            std::size_t(bytes.size()));
                auto png = pastedPicture::png(view, type);
                if (!png)
                    return std::nullopt;
                return CopiedImage{std::move(*png)};
            }};
}

// The rules that look at the copy itself, in order.
Reading readCopy(const Pasteboard& pasteboard, const Recordable& recordable)
{
    const std::vector<std::string> types = pasteboard.types();
    if (types.empty())
        return {};
    for (const std::string& type : types)
        if (ClipboardWatcher::privateTypes().contains(type) || (!recordable.remote && type == ClipRules::remoteType))
            return {};
    // Addresses that are not files leave the copy to the later rules.
    if (auto files = filesOf(pasteboard.strings(pasteboardType::fileURL)))
        return recordable.files ? Reading{std::move(*files), {}} : Reading{};
    if (has(types, pasteboardType::png))
        return readPicture(pasteboard, pasteboardType::png, recordable);
    if (has(types, pasteboardType::tiff))
        return readPicture(pasteboard, pasteboardType::tiff, recordable);
    if (const auto text = pasteboard.string(pasteboardType::string))
        return readText(pasteboard, *text, recordable);
    return {};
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
    if (running_)
        return;
    running_ = true;
    lastCount_ = pasteboard_.changeCount();
    // Told of each change, the app sleeps between copies; a look comes on
    // the next turn of the event loop, once the change has settled.
    const QPointer<ClipboardWatcher> self(this);
    const bool told = pasteboard_.watchChanges([self] {
        if (self)
            QMetaObject::invokeMethod(self, &ClipboardWatcher::check, Qt::QueuedConnection);
    });
    if (!told)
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
    if (Permissions::shared().secureKeyboardEntry())
        return;

    Recordable recordable{preferences_.recordFiles(), preferences_.recordLinks(), preferences_.recordText(),
                          preferences_.recordImages(), preferences_.recordRemote(), rtfFromHtml_};
    if (pasteboard_.readsWaitOnOwner()) {
        // The owner of the copy may be slow or gone: read, and convert, on a worker.
        workers_.start([this, count, app, recordable = std::move(recordable)] {
            Reading reading;
            try {
                reading = readCopy(pasteboard_, recordable);
            } catch (const PasteboardUnanswered& error) {
                logging::app().info(std::string("Dropped a copy: ") + error.what());
                return;
            }
            if (!reading.copied && reading.conversion)
                reading.copied = reading.conversion();
            if (reading.copied)
                deliver(count, app, std::move(*reading.copied));
        });
        return;
    }
    Reading reading = readCopy(pasteboard_, recordable);
    take(count, app, std::move(reading.copied), std::move(reading.conversion));
}

void ClipboardWatcher::take(long count, const std::optional<std::string>& app, std::optional<Copied> copied,
                            Conversion conversion)
{
    if (copied) {
        onCopy_(std::move(*copied), app);
    } else if (conversion) {
        workers_.start([this, count, app, conversion = std::move(conversion)] {
            if (std::optional<Copied> converted = conversion())
                deliver(count, app, std::move(*converted));
        });
    }
}

void ClipboardWatcher::deliver(long count, std::optional<std::string> app, Copied copied)
{
    // Posted to the watcher itself: once it is gone the delivery is too.
    QMetaObject::invokeMethod(
        this,
        [this, count, app = std::move(app), copied = std::move(copied)]() mutable {
            if (pasteboard_.changeCount() != count || !isRunning())
                return;
            onCopy_(std::move(copied), app);
        },
        Qt::QueuedConnection);
}

} // namespace quillmere
