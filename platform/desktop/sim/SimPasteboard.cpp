#include "platform/desktop/sim/SimPasteboard.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace quillmere::desktop {

namespace {

// [[[type, base64 data], …] per item, …]: the items and their types in order.
QByteArray encode(const std::vector<PasteboardItem>& items)
{
    QJsonArray list;
    for (const PasteboardItem& item : items) {
        QJsonArray entries;
        for (const std::string& type : item.types())
            entries.append(QJsonArray{QString::fromStdString(type),
                                      QString::fromLatin1(item.data(type).value_or(QByteArray()).toBase64())});
        list.append(entries);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::vector<PasteboardItem> decode(const QByteArray& json)
{
    std::vector<PasteboardItem> items;
    for (const QJsonValue& entries : QJsonDocument::fromJson(json).array()) {
        PasteboardItem item;
        for (const QJsonValue& entry : entries.toArray()) {
            const QJsonArray pair = entry.toArray();
            if (pair.size() == 2 && pair[0].isString() && pair[1].isString())
                item.setData(pair[0].toString().toStdString(), QByteArray::fromBase64(pair[1].toString().toLatin1()));
        }
        if (!item.types().empty())
            items.push_back(std::move(item));
    }
    return items;
}

} // namespace

long SimPasteboard::clearContents()
{
    items_.clear();
    save();
    return ++changeCount_;
}

bool SimPasteboard::writeItems(const std::vector<PasteboardItem>& items)
{
    if (items.empty())
        return false;
    items_.insert(items_.end(), items.begin(), items.end());
    save();
    return true;
}

void SimPasteboard::reset()
{
    items_.clear();
    changeCount_ = 0;
    save();
}

void SimPasteboard::mirror(std::filesystem::path file)
{
    mirror_ = std::move(file);
    QFile found(QString::fromStdString(mirror_->string()));
    if (found.open(QIODevice::ReadOnly)) {
        items_ = decode(found.readAll());
        ++changeCount_;
    }
}

void SimPasteboard::save() const
{
    if (!mirror_)
        return;
    QSaveFile file(QString::fromStdString(mirror_->string()));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(encode(items_));
        file.commit();
    }
}

} // namespace quillmere::desktop
