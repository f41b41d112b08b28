#include "app/main/InstanceMessage.h"

#include <QDataStream>
#include <QIODevice>

namespace quillmere {

namespace {

constexpr auto kStreamVersion = QDataStream::Qt_6_4;

QString word(InstanceMessage::Kind kind)
{
    switch (kind) {
    case InstanceMessage::Kind::open:
        return QStringLiteral("open");
    case InstanceMessage::Kind::quit:
        return QStringLiteral("quit");
    case InstanceMessage::Kind::reopen:
        break;
    }
    return QStringLiteral("reopen");
}

} // namespace

QByteArray InstanceMessage::encoded() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << (QStringList{word(kind)} + files);
    return bytes;
}

std::optional<InstanceMessage> InstanceMessage::read(QIODevice& device)
{
    QDataStream in(&device);
    in.setVersion(kStreamVersion);
    in.startTransaction();
    QStringList words;
    in >> words;
    if (!in.commitTransaction() || words.isEmpty())
        return std::nullopt;
    InstanceMessage message;
    const QString command = words.takeFirst();
    if (command == word(Kind::open))
        message.kind = Kind::open;
    else if (command == word(Kind::quit))
        message.kind = Kind::quit;
    else if (command != word(Kind::reopen))
        return std::nullopt;
    message.files = words;
    return message;
}

} // namespace quillmere
