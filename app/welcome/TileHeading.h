#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;

namespace quillmere {

// A tile's title with its chord: side by side, the chord at the right, while
// both fit on one line; else the title above and the chord on a line of its
// own, so a long chord ("Strg+Alt+Umschalt+4") is never cut.
class TileHeading : public QWidget {
public:
    TileHeading(QLabel* title, QLabel* chord, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kGap = 4;

    bool fitsOnOneLine(int width) const;
    void arrange();
    void fitWidth();

    QLabel* title_;
    QLabel* chord_;
    QGridLayout* grid_;
    bool stacked_ = false;
};

} // namespace quillmere
