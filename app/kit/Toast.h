#pragma once

#include <QPointer>
#include <QString>

#include <chrono>

namespace quillmere {

class FloatingPanel;

// The one short-message display: a capsule with a symbol and a line of text
// near the bottom of the screen under the pointer. A newer toast replaces
// the one on screen at once.
class Toast {
public:
    struct Timing {
        std::chrono::milliseconds visible{1800};
        std::chrono::milliseconds fade{250};
    };

    // The message comes already localised.
    static void show(const QString& message, const QString& symbol);

    // The toast on screen, until its fade completes.
    static FloatingPanel* current();

    // Tests shorten the times; every later toast uses them.
    static void setTiming(Timing timing);

    // Distance of the capsule's bottom edge above the visible frame's bottom.
    static constexpr double bottomMargin = 90;
};

} // namespace quillmere
