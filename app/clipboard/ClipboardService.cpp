#include "app/clipboard/ClipboardService.h"

#include "platform/media/HtmlImport.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "app/clipboard/PasteboardWriting.h"
#include "app/kit/Toast.h"
#include "core/history/ClipRules.h"
#include "core/history/ClipStore.h"
#include "core/history/SmartAction.h"
#include "core/history/TextTransform.h"
#include "core/support/ImageCodec.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Sound.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/Log.h"

#include <QPointer>
#include <QThread>

#include <chrono>
#include <fstream>
#include <iterator>

namespace quillmere {

using namespace desktop;

namespace {

double now()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string trimmed(const std::string& text)
{
    const QString cut = QString::fromStdString(text).trimmed();
    return cut.toStdString();
}

std::optional<Bitmap> firstFrame(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return image::decodePng(bytes, image::PixelBudget::picture());
}

// The recognised lines, then one "QR: " line per code.
std::string withCodes(std::string text, const std::vector<std::string>& codes)
{
    for (const std::string& code : codes) {
        if (!text.empty())
            text += '\n';
        text += SmartAction::codePrefix;
        text += code;
    }
    return text;
}

} // namespace

ClipboardService::ClipboardService(std::unique_ptr<ClipStore> store, Preferences& preferences, QObject* parent)
    : QObject(parent)
    , store_(std::move(store))
    , preferences_(preferences)
    , pasteboard_(Pasteboard::general())
{
    // A small low-priority pool: each recognition holds a large engine.
    workers_.setMaxThreadCount(2);
    workers_.setExpiryTimeout(60'000);
    workers_.setThreadPriority(QThread::LowPriority);
    purgeTimer_.setInterval(purgeMilliseconds);
    connect(&purgeTimer_, &QTimer::timeout, this, &ClipboardService::purge);
    setLinkCleaner({});
}

void ClipboardService::setLinkCleaner(LinkCleaner cleaner)
{
    cleanLink_ = cleaner ? std::move(cleaner)
                         : LinkCleaner([](const std::string& link) { return TextTransform(TextTransform::cleanLink).apply(link); });
}

ClipboardService::~ClipboardService()
{
    // The watcher first: no copy may arrive while the rest goes.
    delete watcher_;
    watcher_ = nullptr;
    workers_.clear();
    workers_.waitForDone();
}

void ClipboardService::start()
{
    if (watcher_)
        return;
    QPointer<ClipboardService> self(this);
    watcher_ = new ClipboardWatcher(pasteboard_, preferences_, [self](Copied copied, std::optional<std::string> app) {
        if (self)
            self->record(copied, app);
    }, this);
    watcher_->setRtfFromHtml([](std::string_view html) { return HtmlImport::rtfFromHtml(html); });
    watcher_->start();
    purge();
    purgeTimer_.start();
    recognizeMissingText();
}

void ClipboardService::bumpRevision()
{
    ++revision_;
    emit revisionChanged(revision_);
}

void ClipboardService::record(const Copied& copied, const std::optional<std::string>& app)
{
    AppRule rule = AppRule::normal;
    if (app) {
        const auto found = preferences_.appRules().find(*app);
        if (found != preferences_.appRules().end())
            rule = found->second;
    }
    if (rule == AppRule::skip)
        return;

    ClipKind kind = ClipKind::text;
    std::string text;
    std::optional<ClipStore::Bytes> rich;
    std::optional<ClipStore::Bytes> image;
    std::optional<double> ttl;
    crypto::Sha256Digest digest;

    if (const auto* files = std::get_if<CopiedFiles>(&copied)) {
        kind = ClipKind::files;
        for (const auto& path : files->files) {
            if (!text.empty())
                text += '\n';
            text += path.string();
        }
        ttl = ClipRules::timeToLive(rule, std::nullopt, app);
        digest = ClipStore::hash(kind, text);
    } else if (const auto* picture = std::get_if<CopiedImage>(&copied)) {
        kind = ClipKind::image;
        image = picture->png;
        ttl = ClipRules::timeToLive(rule, std::nullopt, app);
        digest = ClipStore::hash(kind, std::span<const std::uint8_t>(picture->png));
    } else {
        const auto& copiedText = std::get<CopiedText>(copied);
        kind = ClipRules::kind(copiedText.text);
        text = copiedText.text;
        if (kind == ClipKind::link) {
            text = trimmed(text);
            if (preferences_.cleanLinksOnCopy()) {
                if (auto cleaned = cleanLink_(text)) {
                    text = std::move(*cleaned);
                    copyText(text);
                    ++linksCleaned_;
                    if (!quiet)
                        Toast::show(L("Removed tracking from the link"), QStringLiteral("link"));
                }
            }
        }
        rich = copiedText.rich;
        ttl = ClipRules::timeToLive(rule, text, app);
        digest = ClipStore::hash(kind, text);
    }

    std::optional<ClipItem> recorded = store_->find(digest);
    const bool isNew = !recorded;
    if (recorded) {
        store_->touch(recorded->id, app, ttl, now());
    } else {
        try {
            recorded = store_->add(kind, text, rich, image, digest, app, ttl, now());
        } catch (const std::exception& error) {
            logging::app().error(std::string("Could not record a copy: ") + error.what());
            return;
        }
    }
    if (didRecord)
        didRecord(recorded->id);
    if (isNew && kind == ClipKind::image)
        recognizeText(*recorded);
    bumpRevision();
}

void ClipboardService::recordCapture(const CopiedBytes& png)
{
    if (preferences_.captureToHistory())
        record(CopiedImage{png}, ownBundleIdentifier());
}

void ClipboardService::recordCapturedText(const std::string& text)
{
    record(CopiedText{text, std::nullopt}, ownBundleIdentifier());
}

std::optional<std::string> ClipboardService::ownBundleIdentifier() const
{
    const std::string identifier = Workspace::shared().currentApplication().bundleIdentifier;
    if (identifier.empty())
        return std::nullopt;
    return identifier;
}

void ClipboardService::purge()
{
    const auto maxCount = preferences_.maxItems();
    if (store_->purge(now(), preferences_.retentionInterval(), maxCount) > 0)
        bumpRevision();
}

void ClipboardService::recognizeMissingText()
{
    for (const ClipItem& item : store_->items(ClipFilter::image, "", recognitionBacklog))
        if (!item.ocrText && item.imagePath)
            recognizeText(item);
}

void ClipboardService::recognizeText(const ClipItem& item)
{
    if (!item.imagePath)
        return;
    const std::filesystem::path file = store_->payloadURL(*item.imagePath);
    const std::int64_t id = item.id;
    workers_.start([this, file, id, reading = reading_] {
        if (!reading.available()) {
            // Nothing stored: a later start with an engine recognises it.
            if (!reportedNoRecognition_.exchange(true))
                logging::app().error("Text recognition is not available; pictures keep no recognised text.");
            return;
        }
        std::string text;
        std::vector<std::string> codes;
        if (const auto frame = firstFrame(file)) {
            text = reading.recognize(*frame).value_or("");
            codes = reading.readCodes(*frame);
            if (codes.empty()) {
                QThread::msleep(codeRetryMilliseconds);
                codes = reading.readCodes(*frame);
            }
        }
        QMetaObject::invokeMethod(
            this, [this, id, result = withCodes(std::move(text), codes)] { storeRecognizedText(id, result); },
            Qt::QueuedConnection);
    });
}

void ClipboardService::storeRecognizedText(std::int64_t id, const std::string& text)
{
    store_->setRecognizedText(id, text);
    bumpRevision();
}

void ClipboardService::copyToPasteboard(const ClipItem& item, bool plain)
{
    std::vector<PasteboardItem> items = pasteboardItems(item, plain, store_->payloadFolder());
    if (items.empty()) {
        if (item.kind == ClipKind::files)
            sound::beep();
        return;
    }
    writeOwnItems(pasteboard_, std::move(items));
    store_->markUsed(item.id, now());
    bumpRevision();
}

void ClipboardService::copyText(const std::string& text)
{
    PasteboardItem item;
    item.setString(pasteboardType::string, text);
    writeOwnItems(pasteboard_, {item});
}

void ClipboardService::copyImage(const CopiedBytes& png, const std::optional<CopiedBytes>& tiff)
{
    writeOwnItems(pasteboard_, {pictureItem(png, tiff)});
}

std::optional<ClipCollection> ClipboardService::createCollection(std::string_view name,
                                                                 const std::optional<ClipItem>& adding)
{
    const auto& symbols = ClipCollection::symbols;
    const std::string_view symbol = symbols[store_->collections().size() % symbols.size()];
    ClipCollection collection;
    try {
        collection = store_->createCollection(name, symbol);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (adding)
        store_->add(adding->id, collection.id, now());
    bumpRevision();
    return collection;
}

void ClipboardService::toggle(const ClipItem& item, const ClipCollection& collection)
{
    if (store_->collections(item.id).contains(collection.id))
        store_->remove(item.id, collection.id);
    else
        store_->add(item.id, collection.id, now());
    bumpRevision();
}

} // namespace quillmere
