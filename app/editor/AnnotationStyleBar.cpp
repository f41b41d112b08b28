#include "app/editor/AnnotationStyleBar.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationStyles.h"
#include "app/editor/EditorColors.h"
#include "platform/desktop/SymbolImages.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

namespace quillmere {

namespace {

// A slot: its colour in a small circle and its number, outlined while it
// matches the editor's style.
class SlotButton final : public QAbstractButton {
public:
    SlotButton(int number, QWidget* parent) : QAbstractButton(parent), number_(number)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    void show(const QColor& color, bool outlined)
    {
        color_ = color;
        outlined_ = outlined;
        update();
    }
    bool outlined() const { return outlined_; }

    QSize sizeHint() const override
    {
        const int text = fontMetrics().horizontalAdvance(QString::number(number_));
        return {10 + 5 + text + 10, std::max(20, fontMetrics().height() + 6)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPointF centre(area.left() + 5 + 5, area.center().y());
        painter.setPen(QPen(palette().color(QPalette::PlaceholderText), 0.5));
        painter.setBrush(color_);
        painter.drawEllipse(centre, 5, 5);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(centre.x() + 5 + 5, area.top(), area.width(), area.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, QString::number(number_));
        if (outlined_) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(area, 5, 5);
        }
    }

private:
    int number_;
    QColor color_;
    bool outlined_ = false;
};

} // namespace

AnnotationStyleBar::AnnotationStyleBar(AnnotationModel& model, AnnotationStyles& styles, QWidget* parent)
    : QWidget(parent), model_(model), styles_(styles)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    title_ = new QLabel(this);
    row->addWidget(title_);

    for (int i = 0; i < int(styles_.styleSlots().size()); ++i) {
        auto* button = new SlotButton(i + 1, this);
        button->setFixedSize(button->sizeHint());
        row->addWidget(button);
        buttons_.push_back(button);
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            if (i < int(styles_.styleSlots().size()))
                model_.apply(styles_.styleSlots()[std::size_t(i)]);
        });
    }

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(14);
    row->addWidget(divider);

    auto* sizeIcon = new QLabel(this);
    sizeIcon->setPixmap(desktop::systemSymbol("textformat.size").pixmap(14, 14));
    row->addWidget(sizeIcon);
    points_ = new QSpinBox(this);
    points_->setRange(AnnotationStyles::kMinimumPoints, AnnotationStyles::kMaximumPoints);
    points_->setSingleStep(1);
    points_->setSuffix(QStringLiteral(" pt"));
    QFont digits = points_->font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QStringLiteral("monospace"));
    points_->setFont(digits);
    row->addWidget(points_);
    connect(points_, &QSpinBox::valueChanged, this, [this](int value) {
        if (value != model_.textPoints())
            model_.setTextPoints(value);
    });

    save_ = new QToolButton(this);
    save_->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(save_);
    save_->setMenu(menu_);
    for (int i = 0; i < int(styles_.styleSlots().size()); ++i) {
        QAction* item = menu_->addAction(QString());
        connect(item, &QAction::triggered, this, [this, i] { styles_.save(model_.style(), i); });
    }
    row->addWidget(save_);

    connect(&model_, &AnnotationModel::colorChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::sizeChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::textPointsChanged, this, [this] { refresh(); });
    connect(&styles_, &AnnotationStyles::slotsChanged, this, [this] {
        refresh();
        retitle();
    });
    QuillmereLocale::apply(this, [this] { retitle(); });
    retitle();
    refresh();
}

bool AnnotationStyleBar::outlined(int index) const
{
    return index >= 0 && index < int(buttons_.size()) && static_cast<SlotButton*>(buttons_[std::size_t(index)])->outlined();
}

void AnnotationStyleBar::retitle()
{
    title_->setText(L("Styles"));
    save_->setText(L("Save style to…"));
    const auto& kept = styles_.styleSlots();
    for (std::size_t i = 0; i < buttons_.size() && i < kept.size(); ++i) {
        buttons_[i]->setToolTip(sizeTitle(kept[i].stroke) + QStringLiteral(" · %1 pt").arg(kept[i].points));
        buttons_[i]->setAccessibleName(L("Style %d", int(i + 1)));
    }
    const auto actions = menu_->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setText(L("Style %d", i + 1));
}

void AnnotationStyleBar::refresh()
{
    const AnnotationStyle current = model_.style();
    const auto& kept = styles_.styleSlots();
    const auto& palette = AnnotationModel::palette();
    for (std::size_t i = 0; i < buttons_.size() && i < kept.size(); ++i) {
        const int index = kept[i].paletteIndex;
        const QColor color = index >= 0 && index < int(palette.size()) ? qColor(palette[std::size_t(index)]) : QColor();
        static_cast<SlotButton*>(buttons_[i])->show(color, kept[i] == current);
    }
    const QSignalBlocker quiet(points_);
    points_->setValue(model_.textPoints());
}

} // namespace quillmere
