#pragma once

#include <QToolButton>

namespace quillmere {

// A toggle of the editor's toolbar: its title beside its symbol, or only the
// symbol while the toolbar is compact, when the window is too narrow for
// every title (German titles are long). The title stays its text, so
// assistive tools still read it.
class TitledToggle : public QToolButton {
    Q_OBJECT

public:
    explicit TitledToggle(QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return compact_; }
    // Its width with the title shown.
    int titledWidth() const { return QToolButton::sizeHint().width(); }

    QSize sizeHint() const override;
    // The symbol alone.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_ = false;
};

} // namespace quillmere
