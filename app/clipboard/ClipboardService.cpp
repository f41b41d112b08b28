#include "app/clipboard/ClipboardService.h"

#include "platform/media/HtmlImport.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipWriter.h"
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

#include <QCoreApplication>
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
    , writer_(std::make_unique<ClipWriter>(store_->folder(), this))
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
    purgeTimer_.stop();
    // Running recognitions hand their results to the writer, which stores
    // them with every other change asked for before it closes.
    workers_.clear();
    workers_.waitForDone();
    writer_.reset();
}

void ClipboardService::waitForRecognition()
{
    workers_.waitForDone();
    writer_->waitUntilIdle();
}

void ClipboardService::finishWrites()
{
    // An answer may ask for more changes: until none is left.
    do {
        writer_->waitUntilIdle();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (!writer_->idle());
}

void ClipboardService::change(std::function<void(ClipStore& store)> work)
{
    writer_->submit([this, work = std::move(work)](ClipStore* store) -> ClipWriter::Reply {
        if (!store)
            return {};
        work(*store);
        return [this] { bumpRevision(); };
    });
}

void ClipboardService::start()
{
    if (watcher_)
        return;
    QPointer<ClipboardService> self(this);
    watcher_ = new ClipboardWatcher(pasteboard_, preferences_, [self](Copied copied, std::optional<std::string> app) {
        if (self)
            self->record(std::move(copied), app);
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

void ClipboardService::record(Copied copied, const std::optional<std::string>& app)
{
    AppRule rule = AppRule::normal;
    if (app) {
        const auto found = preferences_.appRules().find(*app);
        if (found != preferences_.appRules().end())
            rule = found->second;
    }
    if (rule == AppRule::skip)
        return;

    // What the copy becomes is decided here, in the order of the copies;
    // its digest, the lookup and the storing follow on the writer.
    struct Entry {
        ClipKind kind = ClipKind::text;
        std::string text;
        std::optional<ClipStore::Bytes> rich;
        std::optional<ClipStore::Bytes> image;
        std::optional<double> ttl;
    } entry;

    if (auto* files = std::get_if<CopiedFiles>(&copied)) {
        entry.kind = ClipKind::files;
        for (const auto& path : files->files) {
            if (!entry.text.empty())
                entry.text += '\n';
            entry.text += path.string();
        }
        entry.ttl = ClipRules::timeToLive(rule, std::nullopt, app);
    } else if (auto* picture = std::get_if<CopiedImage>(&copied)) {
        entry.kind = ClipKind::image;
        entry.image = std::move(picture->png);
        entry.ttl = ClipRules::timeToLive(rule, std::nullopt, app);
    } else {
        auto& copiedText = std::get<CopiedText>(copied);
        entry.kind = ClipRules::kind(copiedText.text);
        entry.text = std::move(copiedText.text);
        if (entry.kind == ClipKind::link) {
            entry.text = trimmed(entry.text);
            if (preferences_.cleanLinksOnCopy()) {
                if (auto cleaned = cleanLink_(entry.text)) {
                    entry.text = std::move(*cleaned);
                    copyText(entry.text);
                    ++linksCleaned_;
                    if (!quiet)
                        Toast::show(L("Removed tracking from the link"), QStringLiteral("link"));
                }
            }
        }
        entry.rich = std::move(copiedText.rich);
        entry.ttl = ClipRules::timeToLive(rule, entry.text, app);
    }

    ClipWriter* writer = writer_.get();
    writer->submit([this, writer, entry = std::move(entry), app, at = now()](ClipStore* store) -> ClipWriter::Reply {
        if (!store) {
            logging::app().error("Could not record a copy: " + writer->openError());
            return {};
        }
        const crypto::Sha256Digest digest =
            entry.image ? ClipStore::hash(entry.kind, std::span<const std::uint8_t>(*entry.image))
                        : ClipStore::hash(entry.kind, entry.text);
        std::optional<ClipItem> found = store->find(digest);
        if (found) {
            store->touch(found->id, app, entry.ttl, at);
            return [this, item = std::move(*found)] { recorded(item, false); };
        }
        try {
            ClipItem added = store->add(entry.kind, entry.text, entry.rich, entry.image, digest, app, entry.ttl, at);
            return [this, item = std::move(added)] { recorded(item, true); };
        } catch (const std::exception& error) {
            logging::app().error(std::string("Could not record a copy: ") + error.what());
            return {};
        }
    });
}

void ClipboardService::recorded(const ClipItem& item, bool isNew)
{
    if (didRecord)
        didRecord(item.id);
    if (isNew && item.kind == ClipKind::image)
        recognizeText(item);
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
    writer_->submit([this, at = now(), maxAge = preferences_.retentionInterval(),
                     maxCount = preferences_.maxItems()](ClipStore* store) -> ClipWriter::Reply {
        if (!store || store->purge(at, maxAge, maxCount) == 0)
            return {};
        return [this] { bumpRevision(); };
    });
}

void ClipboardService::recognizeMissingText()
{
    writer_->submit([this](ClipStore* store) -> ClipWriter::Reply {
        if (!store)
            return {};
        std::vector<ClipItem> waiting = store->items(ClipFilter::image, "", recognitionBacklog);
        std::erase_if(waiting, [](const ClipItem& item) { return item.ocrText || !item.imagePath; });
        if (waiting.empty())
            return {};
        return [this, waiting = std::move(waiting)] {
            for (const ClipItem& item : waiting)
                recognizeText(item);
        };
    });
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
        // Straight to the writer: the service waits for this job before it goes.
        storeRecognizedText(id, withCodes(std::move(text), codes));
    });
}

void ClipboardService::storeRecognizedText(std::int64_t id, std::string text)
{
    change([id, text = std::move(text)](ClipStore& store) { store.setRecognizedText(id, text); });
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
    markUsed(item.id);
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
    const std::optional<std::int64_t> member = adding ? std::optional(adding->id) : std::nullopt;
    auto collection = writer_->ask<std::optional<ClipCollection>>(
        [name = std::string(name), member, at = now()](ClipStore* store) -> std::optional<ClipCollection> {
            if (!store)
                return std::nullopt;
            const auto& symbols = ClipCollection::symbols;
            const std::string_view symbol = symbols[store->collections().size() % symbols.size()];
            ClipCollection made;
            try {
                made = store->createCollection(name, symbol);
            } catch (const std::exception&) {
                return std::nullopt;
            }
            if (member)
                store->add(*member, made.id, at);
            return made;
        });
    if (collection)
        bumpRevision();
    return collection;
}

void ClipboardService::toggle(const ClipItem& item, const ClipCollection& collection)
{
    change([id = item.id, collection = collection.id, at = now()](ClipStore& store) {
        if (store.collections(id).contains(collection))
            store.remove(id, collection);
        else
            store.add(id, collection, at);
    });
}

void ClipboardService::markUsed(std::int64_t id)
{
    change([id, at = now()](ClipStore& store) { store.markUsed(id, at); });
}

void ClipboardService::setPinned(std::int64_t id, bool pinned)
{
    change([id, pinned](ClipStore& store) { store.setPinned(id, pinned); });
}

void ClipboardService::deleteItem(std::int64_t id)
{
    change([id](ClipStore& store) { store.deleteItem(id); });
}

void ClipboardService::renameCollection(std::int64_t id, const std::string& name)
{
    change([id, name](ClipStore& store) { store.renameCollection(id, name); });
}

void ClipboardService::deleteCollection(std::int64_t id)
{
    change([id](ClipStore& store) { store.deleteCollection(id); });
}

void ClipboardService::clearHistory(bool includingPinned)
{
    change([includingPinned](ClipStore& store) { store.clear(includingPinned); });
}

} // namespace quillmere
