#pragma once

#include "app/kit/DecorativeEffects.h"
#include "core/history/ClipItem.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class QPainter;

namespace quillmere {

class ClipboardService;
class Localization;

// The yellow line with a pin between the pinned cards and the rest; its
// glow is kept in `glow`.
void paintPinnedDivider(QPainter& painter, const QRectF& rect, effects::SoftShadow& glow);

// The one-line row that drops from the notch after a copy: a tile, the
// clip's title, a hint and a check mark.
class PeekRow final : public QWidget {
    Q_OBJECT
public:
    PeekRow(ClipboardService& service, Localization& localization, QWidget* parent = nullptr);

    void setItem(const ClipItem& item);
    const std::optional<ClipItem>& item() const { return item_; }
    // The chord that opens the history, as shown; none when it has none.
    void setHistoryChord(std::optional<QString> chord);
    // "Copied · <chord> to open", or "Copied" without a chord.
    QString hint() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ClipboardService& service_;
    Localization& localization_;
    std::optional<ClipItem> item_;
    std::optional<QString> chord_;
    double bounceStart_ = -1e300;
    QTimer ticker_;
};

// In place of the cards when no clip is listed.
class EmptyShelf final : public QWidget {
    Q_OBJECT
public:
    explicit EmptyShelf(Localization& localization, QWidget* parent = nullptr);

    bool searching() const { return searching_; }
    void setSearching(bool searching);
    QString title() const;
    QString subtitle() const;
    const char* symbol() const { return searching_ ? "text.magnifyingglass" : "sparkles"; }
    // The icon's bob between +4 and −4, 1.8 s each way.
    static double bob(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr double iconSize = 34;
    QRectF iconArea() const;
    double contentHeight() const;
    const QImage& icon();

    Localization& localization_;
    bool searching_ = false;
    double shownAt_ = 0;
    QTimer ticker_;
    QImage icon_;
    QString iconKey_;
};

} // namespace quillmere
