#pragma once

#include <QWidget>

#include <map>

class QAbstractButton;
class QButtonGroup;
class QIcon;

namespace quillmere {

// A row of joined buttons of which one is chosen, each standing for a value.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    // A segment with a title or an icon; its button takes tooltips and names.
    QAbstractButton* addSegment(const QString& title, const QIcon& icon, int value);
    QAbstractButton* segment(int value) const;

    // Marks the segment of the value without announcing it; none for an unknown value.
    void setSelected(int value);
    int selected() const;

signals:
    // A segment the user clicked, also the one already chosen.
    void chosen(int value);

private:
    QButtonGroup* group_;
    std::map<int, QAbstractButton*> segments_;
};

} // namespace quillmere
