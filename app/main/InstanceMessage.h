#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

class QIODevice;

namespace quillmere {

// What one copy of the app asks another over the instance socket: show
// yourself again, open these files, or quit.
struct InstanceMessage {
    enum class Kind { reopen, open, quit };

    Kind kind = Kind::reopen;
    QStringList files;

    QByteArray encoded() const;
    // The next whole message waiting on the device; nothing until one has
    // arrived completely (or when what arrived is not a message).
    static std::optional<InstanceMessage> read(QIODevice& device);
};

} // namespace quillmere
