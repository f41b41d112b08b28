#pragma once

#include "app/kit/DecorativeEffects.h"
#include "app/menubar/HiddenItemsModel.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quillmere {

// The hidden-items ribbon: a black sheet hanging under the arrow with one
// card per hidden item, key hints, an empty state and the fly-out of a
// picked card. It draws the model and writes only the selection (on hover);
// picks and outside clicks go to the callbacks.
class HiddenItemsView : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(const HiddenItemsModel::Tile& tile, bool menu)>;

    HiddenItemsView(HiddenItemsModel& model, std::function<bool()> managerOn, Open open, std::function<void()> close,
        QWidget* parent = nullptr);

    // The card under a point of the view, if any.
    std::optional<int> cardAt(QPointF point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void modelChanged();
    void paintRibbon(QPainter& painter, double now);
    void paintContent(QPainter& painter, const QRectF& sheet);
    void paintCard(QPainter& painter, const QRectF& rect, const HiddenItemsModel::Tile& tile, bool selected,
        bool flying, double now);
    void paintHints(QPainter& painter, const QRectF& bar);
    void paintEmpty(QPainter& painter, const QRectF& area, double now);
    void paintFlight(QPainter& painter, double now);

    HiddenItemsModel& model_;
    std::function<bool()> managerOn_;
    Open open_;
    std::function<void()> close_;
    QTimer frames_;
    // When the current launch began, for the fly-out.
    std::optional<double> launchStarted_;
    std::optional<std::uint32_t> launchShown_;
    effects::LightSweep sweep_;
    int sweepTrigger_ = 0;
    int lastSelected_ = -1;
};

} // namespace quillmere
