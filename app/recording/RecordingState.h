#pragma once

#include <QObject>

#include <optional>

namespace quillmere {

// What a recording's windows show; written by its session only.
class RecordingState final : public QObject {
    Q_OBJECT
public:
    explicit RecordingState(bool gif) : gif_(gif) {}

    const std::optional<int>& countdown() const { return countdown_; }
    double elapsed() const { return elapsed_; }
    bool paused() const { return paused_; }
    bool finishing() const { return finishing_; }
    bool gif() const { return gif_; }

    void setCountdown(std::optional<int> value) { set(countdown_, value); }
    void setElapsed(double value) { set(elapsed_, value); }
    void setPaused(bool value) { set(paused_, value); }
    void setFinishing(bool value) { set(finishing_, value); }

signals:
    void changed();

private:
    template <typename T>
    void set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    std::optional<int> countdown_;
    double elapsed_ = 0;
    bool paused_ = false;
    bool finishing_ = false;
    const bool gif_;
};

} // namespace quillmere
