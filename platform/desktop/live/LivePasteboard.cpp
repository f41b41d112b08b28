#include "platform/desktop/live/LivePasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace quillmere::desktop {

namespace {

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
bool isPseudoTarget(const QString& format)
{
    static const QStringList pseudo{"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "application/x-qt-image"};
    return pseudo.contains(format);
}

constexpr const char* passwordHint = "x-kde-passwordManagerHint";
constexpr const char* concealedType = "org.nspasteboard.ConcealedType";
constexpr const char* copiedFiles = "x-special/gnome-copied-files";

QStringList mimeFormatsFor(const std::string& type)
{
    if (type == pasteboardType::rtf)
        return {"text/rtf", "application/rtf"};
    return {QString::fromStdString(LivePasteboard::mimeTypeFor(type))};
}

std::vector<std::string> fileURLs(const QList<QUrl>& urls)
{
    std::vector<std::string> found;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            found.push_back(url.toString(QUrl::FullyEncoded).toStdString());
    return found;
}

// Our own reads of the data we own go through the same object as a
// client's request; these are not counted as serving it.
int localReads = 0;

struct LocalRead {
    LocalRead() { ++localReads; }
    ~LocalRead() { --localReads; }
    LocalRead(const LocalRead&) = delete;
    LocalRead& operator=(const LocalRead&) = delete;
};

// Our write: notes when the clipboard hands its data to another client.
class ServedMimeData final : public QMimeData {
public:
    explicit ServedMimeData(std::shared_ptr<bool> served) : served_(std::move(served)) {}

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        if (localReads == 0)
            *served_ = true;
        return QMimeData::retrieveData(format, type);
    }

private:
    std::shared_ptr<bool> served_;
};

} // namespace

LivePasteboard::LivePasteboard()
{
    // Another client taking the clipboard is a change like our own writes.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++changeCount_; });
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

std::vector<PasteboardItem> LivePasteboard::items() const
{
    const LocalRead local;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || mime->formats().isEmpty())
        return {};
    PasteboardItem first;
    std::vector<PasteboardItem> rest;
    for (const QString& format : mime->formats()) {
        if (format == QLatin1String("text/uri-list")) {
            const QList<QUrl> urls = mime->urls();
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
        } else if (format.startsWith(QLatin1String("text/plain"))) {
            if (!first.hasType(pasteboardType::string))
                first.setString(pasteboardType::string, mime->text().toStdString());
        } else {
            first.setData(typeForMimeType(format.toStdString()), mime->data(format));
        }
    }
    std::vector<PasteboardItem> all{std::move(first)};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

std::vector<std::string> LivePasteboard::types() const
{
    const LocalRead local;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return {};
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const QString& format : mime->formats()) {
        if (isPseudoTarget(format))
            continue;
        if (format == QLatin1String(passwordHint)) {
            if (mime->data(format).trimmed() == "secret")
                add(concealedType);
            continue;
        }
        add(format.startsWith(QLatin1String("text/plain")) ? pasteboardType::string
                                                           : typeForMimeType(format.toStdString()));
    }
    return names;
}

std::optional<QByteArray> LivePasteboard::data(const std::string& type) const
{
    const LocalRead local;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return std::nullopt;
    if (type == pasteboardType::string) {
        if (!mime->hasText())
            return std::nullopt;
        return mime->text().toUtf8();
    }
    for (const QString& format : mimeFormatsFor(type))
        if (mime->hasFormat(format))
            return mime->data(format);
    return std::nullopt;
}

std::vector<std::string> LivePasteboard::strings(const std::string& type) const
{
    const LocalRead local;
    if (type != pasteboardType::fileURL)
        return Pasteboard::strings(type);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return {};
    if (mime->hasFormat(QStringLiteral("text/uri-list")))
        return fileURLs(mime->urls());
    if (mime->hasFormat(QLatin1String(copiedFiles))) {
        // "copy" or "cut", then one address a line.
        QList<QUrl> urls;
        const QList<QByteArray> lines = mime->data(QLatin1String(copiedFiles)).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty())
                urls.append(QUrl::fromEncoded(lines[i].trimmed()));
        return fileURLs(urls);
    }
    return {};
}

} // namespace quillmere::desktop
