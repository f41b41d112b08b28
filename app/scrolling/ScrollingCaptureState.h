#pragma once

#include <QObject>

namespace quillmere {

// What one scrolling capture shows on its panel; changed() follows every
// change of a value.
class ScrollingCaptureState final : public QObject {
    Q_OBJECT
public:
    // The stitched height in points.
    int points() const { return points_; }
    void setPoints(int points) { assign(points_, points); }
    bool autoScrolling() const { return autoScrolling_; }
    void setAutoScrolling(bool on) { assign(autoScrolling_, on); }
    // The canvas reached its row limit.
    bool full() const { return full_; }
    void setFull(bool full) { assign(full_, full); }
    // The joiner lost its place.
    bool lost() const { return lost_; }
    void setLost(bool lost) { assign(lost_, lost); }

signals:
    void changed();

private:
    template <class T>
    void assign(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    int points_ = 0;
    bool autoScrolling_ = false;
    bool full_ = false;
    bool lost_ = false;
};

} // namespace quillmere
