#include "platform/desktop/live/LivePasteboard.h"

#include "platform/desktop/live/Xcb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QUrl>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <span>
#include <utility>

namespace quillmere::desktop {

class LivePasteboard::Offer {
public:
    virtual ~Offer() = default;
    virtual const std::vector<std::string>& targets() = 0;
    // The target's data, text targets in UTF-8; nothing when not offered.
    virtual std::optional<QByteArray> data(const std::string& target) = 0;

    bool offers(std::string_view target)
    {
        return std::find(targets().begin(), targets().end(), target) != targets().end();
    }
};

namespace {

// Our own reads of the data we own go through the same object as a
// client's request; these are not counted as serving it.
int localReads = 0;

struct LocalRead {
    LocalRead() { ++localReads; }
    ~LocalRead() { --localReads; }
    LocalRead(const LocalRead&) = delete;
    LocalRead& operator=(const LocalRead&) = delete;
};

// Our write: notes when the clipboard hands its data to another client,
// and makes a provided type's data on the first request for it.
class ServedMimeData final : public QMimeData {
public:
    explicit ServedMimeData(std::shared_ptr<bool> served) : served_(std::move(served)) {}

    void promise(const QString& format, std::shared_ptr<const DataProvider> provider)
    {
        promised_.insert_or_assign(format, std::move(provider));
    }

    QStringList formats() const override
    {
        QStringList all = QMimeData::formats();
        for (const auto& [format, provider] : promised_)
            if (!all.contains(format))
                all.append(format);
        return all;
    }

    bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        if (localReads == 0)
            *served_ = true;
        // Made once, on the GUI thread that answers the clipboard's requests.
        if (const auto promised = promised_.find(format); promised != promised_.end()) {
            if (!made_.contains(format))
                made_.emplace(format, (*promised->second)().value_or(QByteArray()));
            return made_.at(format);
        }
        return QMimeData::retrieveData(format, type);
    }

private:
    std::shared_ptr<bool> served_;
    std::map<QString, std::shared_ptr<const DataProvider>> promised_;
    mutable std::map<QString, QByteArray> made_;
};

// This process's own copy, read without asking the X server.
class OwnOffer final : public LivePasteboard::Offer {
public:
    explicit OwnOffer(const QMimeData& mime) : mime_(mime)
    {
        for (const QString& format : mime.formats())
            targets_.push_back(format.toStdString());
    }
    const std::vector<std::string>& targets() override { return targets_; }
    std::optional<QByteArray> data(const std::string& target) override
    {
        if (!offers(target))
            return std::nullopt;
        const LocalRead local;
        return mime_.data(QString::fromStdString(target));
    }

private:
    const QMimeData& mime_;
    std::vector<std::string> targets_;
};

// Another client's copy, asked for target by target.
class OwnerOffer final : public LivePasteboard::Offer {
public:
    explicit OwnerOffer(SelectionReader& reader) : reader_(reader) {}
    const std::vector<std::string>& targets() override
    {
        if (!targets_)
            targets_ = reader_.targets();
        return *targets_;
    }
    std::optional<QByteArray> data(const std::string& target) override
    {
        if (!offers(target))
            return std::nullopt;
        auto converted = reader_.convert(target);
        if (!converted)
            return std::nullopt;
        if (converted->type == "STRING" && (target == "STRING" || target == "TEXT")) {
            const auto latin1 = std::span(reinterpret_cast<const std::uint8_t*>(converted->bytes.constData()),
                                          std::size_t(converted->bytes.size()));
            return QByteArray::fromStdString(xcb::latin1ToUtf8(latin1));
        }
        return std::move(converted->bytes);
    }

private:
    SelectionReader& reader_;
    std::optional<std::vector<std::string>> targets_;
};

constexpr std::array<std::pair<const char*, const char*>, 7> mimeTypes = {{
    {pasteboardType::string, "text/plain"},
    {pasteboardType::rtf, "text/rtf"},
    {pasteboardType::html, "text/html"},
    {pasteboardType::png, "image/png"},
    {pasteboardType::tiff, "image/tiff"},
    {pasteboardType::fileURL, "text/uri-list"},
    {pasteboardType::gif, "image/gif"},
}};

// Targets of the selection protocol itself and Qt's internal picture form.
bool isPseudoTarget(std::string_view target)
{
    static constexpr std::array<std::string_view, 5> pseudo{"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS",
                                                            "application/x-qt-image"};
    return std::find(pseudo.begin(), pseudo.end(), target) != pseudo.end();
}

bool isTextTarget(std::string_view target)
{
    return target == "UTF8_STRING" || target == "STRING" || target == "TEXT" || target == "COMPOUND_TEXT"
        || target.starts_with("text/plain");
}

// Plain text, in the order of preference among the targets that carry it.
std::optional<QByteArray> textOf(LivePasteboard::Offer& offer)
{
    for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT"})
        if (offer.offers(target))
            return offer.data(target);
    return std::nullopt;
}

constexpr const char* passwordHint = "x-kde-passwordManagerHint";
constexpr const char* concealedType = "org.nspasteboard.ConcealedType";
constexpr const char* uriList = "text/uri-list";
constexpr const char* copiedFiles = "x-special/gnome-copied-files";

std::vector<std::string> mimeFormatsFor(const std::string& type)
{
    if (type == pasteboardType::rtf)
        return {"text/rtf", "application/rtf"};
    return {LivePasteboard::mimeTypeFor(type)};
}

// A URI list: one address a line, "#" lines are comments.
QList<QUrl> urlsOf(const QByteArray& list, qsizetype firstLine = 0)
{
    QList<QUrl> urls;
    const QList<QByteArray> lines = list.split('\n');
    for (qsizetype i = firstLine; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            urls.append(QUrl::fromEncoded(line));
    }
    return urls;
}

std::vector<std::string> fileURLs(const QList<QUrl>& urls)
{
    std::vector<std::string> found;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            found.push_back(url.toString(QUrl::FullyEncoded).toStdString());
    return found;
}

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

LivePasteboard::LivePasteboard()
{
    // Another client taking the clipboard is a change like our own writes.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        ++changeCount_;
        if (changed_)
            changed_();
    });
}

bool LivePasteboard::watchChanges(std::function<void()> changed)
{
    // Qt hears of other clients' copies only through XFixes.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(x11->connection(), &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return false;
    changed_ = std::move(changed);
    return true;
}

std::string LivePasteboard::mimeTypeFor(const std::string& type)
{
    for (const auto& [name, mime] : mimeTypes)
        if (type == name)
            return mime;
    if (type == pasteboardType::url)
        return "text/uri-list";
    return type;
}

std::string LivePasteboard::typeForMimeType(const std::string& mimeType)
{
    for (const auto& [name, mime] : mimeTypes)
        if (mimeType == mime)
            return name;
    if (mimeType == "text/plain;charset=utf-8")
        return pasteboardType::string;
    if (mimeType == "application/rtf")
        return pasteboardType::rtf;
    return mimeType;
}

long LivePasteboard::clearContents()
{
    QGuiApplication::clipboard()->clear();
    return ++changeCount_;
}

bool LivePasteboard::writeItems(const std::vector<PasteboardItem>& items)
{
    if (items.empty())
        return false;
    served_ = std::make_shared<bool>(false);
    auto mime = std::make_unique<ServedMimeData>(served_);
    QList<QUrl> urls;
    for (const PasteboardItem& item : items) {
        for (const std::string& type : item.types()) {
            if (auto provider = item.provider(type)) {
                mime->promise(QString::fromStdString(mimeTypeFor(type)), std::move(provider));
                continue;
            }
            const QByteArray bytes = *item.data(type);
            if (type == pasteboardType::fileURL || type == pasteboardType::url) {
                urls.append(QUrl(QString::fromUtf8(bytes)));
            } else if (type == pasteboardType::string) {
                if (!mime->hasText())
                    mime->setText(QString::fromUtf8(bytes));
            } else if (!mime->hasFormat(QString::fromStdString(mimeTypeFor(type)))) {
                mime->setData(QString::fromStdString(mimeTypeFor(type)), bytes);
            }
        }
    }
    if (!urls.isEmpty())
        mime->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(mime.release());
    return true;
}

bool LivePasteboard::readsWaitOnOwner() const
{
    // Asked by the X server, our own copy would count as served.
    return !(onGuiThread() && QGuiApplication::clipboard()->ownsClipboard());
}

std::unique_ptr<LivePasteboard::Offer> LivePasteboard::offer() const
{
    // Asking the X server for our own copy from the GUI thread would wait on
    // the very thread that has to answer.
    if (onGuiThread() && QGuiApplication::clipboard()->ownsClipboard())
        if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData())
            return std::make_unique<OwnOffer>(*mime);
    return std::make_unique<OwnerOffer>(reader_);
}

std::vector<PasteboardItem> LivePasteboard::items() const
{
    const auto offered = offer();
    PasteboardItem first;
    std::vector<PasteboardItem> rest;
    for (const std::string& target : offered->targets()) {
        if (isPseudoTarget(target))
            continue;
        if (target == uriList) {
            const QList<QUrl> urls = urlsOf(offered->data(target).value_or(QByteArray()));
            for (qsizetype i = 0; i < urls.size(); ++i) {
                const std::string type = urls[i].isLocalFile() ? pasteboardType::fileURL : pasteboardType::url;
                const std::string text = urls[i].toString(QUrl::FullyEncoded).toStdString();
                if (i == 0) {
                    first.setString(type, text);
                } else {
                    PasteboardItem item;
                    item.setString(type, text);
                    rest.push_back(std::move(item));
                }
            }
        } else if (isTextTarget(target)) {
            if (!first.hasType(pasteboardType::string))
                if (const auto text = textOf(*offered))
                    first.setData(pasteboardType::string, *text);
        } else if (auto bytes = offered->data(target)) {
            first.setData(typeForMimeType(target), std::move(*bytes));
        }
    }
    if (first.types().empty() && rest.empty())
        return {};
    std::vector<PasteboardItem> all{std::move(first)};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

std::vector<std::string> LivePasteboard::types() const
{
    const auto offered = offer();
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const std::string& target : offered->targets()) {
        if (isPseudoTarget(target))
            continue;
        if (target == passwordHint) {
            if (offered->data(target).value_or(QByteArray()).trimmed() == "secret")
                add(concealedType);
            continue;
        }
        add(isTextTarget(target) ? pasteboardType::string : typeForMimeType(target));
    }
    return names;
}

std::optional<QByteArray> LivePasteboard::data(const std::string& type) const
{
    const auto offered = offer();
    if (type == pasteboardType::string)
        return textOf(*offered);
    for (const std::string& target : mimeFormatsFor(type))
        if (offered->offers(target))
            return offered->data(target);
    return std::nullopt;
}

std::vector<std::string> LivePasteboard::strings(const std::string& type) const
{
    if (type != pasteboardType::fileURL)
        return Pasteboard::strings(type);
    const auto offered = offer();
    if (offered->offers(uriList))
        return fileURLs(urlsOf(offered->data(uriList).value_or(QByteArray())));
    // "copy" or "cut", then one address a line.
    if (offered->offers(copiedFiles))
        return fileURLs(urlsOf(offered->data(copiedFiles).value_or(QByteArray()), 1));
    return {};
}

} // namespace quillmere::desktop
