#pragma once

#include "app/kit/DecorativeEffects.h"
#include "app/menubar/HiddenItemsModel.h"
#include "app/menubar/HiddenItemsViewMotion.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quillmere {

// The hidden-items ribbon: a black sheet hanging under the arrow with one
// card per hidden item, key hints, an empty state and the fly-out of a
// picked card. It draws the model on its way between states and writes only
// the selection (on hover); picks and outside clicks go to the callbacks.
class HiddenItemsView : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const HiddenItemsModel::Tile& tile, bool menu)>;

    HiddenItemsView(HiddenItemsModel& model, std::function<bool()> managerOn, Open open, std::function<void()> close,
        QWidget* parent = nullptr);

    // The card under a point of the view, if any.
    std::optional<int> cardAt(QPointF point) const;
    const HiddenItemsViewMotion& motion() const { return motion_; }
    // Runs every animation to its end (tests, still pictures).
    void finishAnimations();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // A card drawn once per state: plain, and lit as the selection.
    struct CardPictures {
        HiddenItemsModel::Tile tile;
        QString subtitle;
        QImage plain;
        QImage lit;
    };

    void modelChanged();
    void tick();
    bool flightRunning(double now) const;
    QRectF sheetRect(double now) const;
    QRect selectedCardArea(double now) const;
    QRect emptyIconArea() const;
    const QImage& cardPicture(int index, bool selected);
    void paintRibbon(QPainter& painter, double now);
    void paintContent(QPainter& painter, const QRectF& sheet, double now);
    void paintCardFace(QPainter& painter, const QRectF& rect, const HiddenItemsModel::Tile& tile, bool selected,
        bool flying);
    void paintCardLights(QPainter& painter, const QRectF& rect, const QColor& accent);
    void paintHints(QPainter& painter, const QRectF& bar);
    void paintEmpty(QPainter& painter, const QRectF& area);
    void paintFlight(QPainter& painter, double now);

    HiddenItemsModel& model_;
    std::function<bool()> managerOn_;
    Open open_;
    std::function<void()> close_;
    HiddenItemsViewMotion motion_;
    QTimer frames_;
    // When the current launch began, for the fly-out.
    std::optional<double> launchStarted_;
    std::optional<std::uint32_t> launchShown_;
    effects::LightSweep sweep_;
    int sweepTrigger_ = 0;
    int lastSelected_ = -1;
    effects::SoftShadow shadow_;
    effects::SoftShadow glow_;
    effects::Aurora aurora_;
    effects::Grain grain_;
    // The aurora's moment; it stands still while an item is opened.
    double auroraTime_ = 0;
    double auroraFrame_ = -1;
    bool moved_ = false;
    std::vector<CardPictures> pictures_;
    double picturesRatio_ = 0;
};

} // namespace quillmere
