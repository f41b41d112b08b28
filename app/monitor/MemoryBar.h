#pragma once

#include "core/menubar/SystemStats.h"

#include <QWidget>

#include <array>

namespace quillmere {

// A stacked bar of memory by kind: app, wired and compressed memory as
// shares of the total; the rest of the bar stays empty.
class MemoryBar : public QWidget {
    Q_OBJECT
public:
    explicit MemoryBar(QWidget* parent = nullptr);

    void setMemory(const SystemStats::Memory& memory);
    const SystemStats::Memory& memory() const { return memory_; }

    // The widths of the three segments for a bar that wide.
    static std::array<double, 3> segmentWidths(const SystemStats::Memory& memory, double width);

    QSize sizeHint() const override { return {200, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SystemStats::Memory memory_;
};

} // namespace quillmere
