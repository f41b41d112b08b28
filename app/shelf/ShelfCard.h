#pragma once

#include "core/history/ClipItem.h"
#include "core/history/ClipLook.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

class QPainter;

namespace quillmere {

// One shelf card, 216 × 168 with corners of 18: the clip drawn by its look
// with a kind tag, badge, pin and footer. Everything it shows is handed in,
// so a drawn card depends on these values alone and can be kept as a picture.
struct ShelfCard {
    static constexpr double width = 216;
    static constexpr double height = 168;
    static constexpr double radius = 18;

    ClipItem item;
    ClipLook look;
    int index = 0;
    bool selected = false;
    QString tag;        // the look's kind word, translated
    QString used;       // when the clip was last used, in words
    QIcon appIcon;      // of the source application; null when unknown
    QImage picture;     // a picture clip's decoded picture; null while loading
    std::optional<QSize> pixelSize;
    QString home;       // the home folder, written "~" in file paths

    // "Ctrl+1" … "Ctrl+9" for the first nine cards.
    static std::optional<QString> badge(int index);
    // The lines of an e-mail card: the name, then "@" and the domain.
    static std::pair<QString, QString> emailLines(const QString& address);
    static QString colourValues(const ClipLook::RGBA& colour);
    static QColor ink(const ClipLook::RGBA& colour);
    // The first non-empty line of recognised text, if any.
    static std::optional<QString> firstLine(const std::optional<std::string>& text);
    // User-perceived characters, shown on plain-text cards.
    static int characterCount(const std::string& text);

    // The face and its border (not the glow, sweep or shadow) into the card's rectangle.
    void paint(QPainter& painter, const QRectF& rect) const;
    // The shadow under the card: by selection, in the accent colour.
    void paintShadow(QPainter& painter, const QRectF& rect) const;
};

} // namespace quillmere
