#include "app/kit/Toast.h"

#include "app/kit/CapsulePainting.h"
#include "app/kit/FloatingPanel.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SymbolImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace quillmere {

namespace {

QPointer<FloatingPanel> currentPanel;
Toast::Timing timing;

// The capsule: label on a translucent rounded background.
class ToastCapsule : public QWidget {
public:
    ToastCapsule(const QString& message, const QString& symbol)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setProperty("symbol", symbol);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 10, 16, 10);
        auto* label = new QLabel(message, this);
        label->setObjectName("message");
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        QFont font = label->font();
        font.setPointSizeF(13);
        font.setWeight(QFont::Medium);
        label->setFont(font);
        // The symbol is the label's icon, sized to the text.
        const QIcon icon = desktop::systemSymbol(symbol.toStdString());
        if (!icon.isNull()) {
            auto* image = new QLabel(this);
            image->setObjectName("symbol");
            const int side = QFontMetrics(font).height();
            image->setPixmap(icon.pixmap(QSize(side, side)));
            layout->addWidget(image);
        }
        layout->addWidget(label);
        setFixedSize(sizeHint());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintCapsule(painter, QRectF(rect()), palette(), QPen(palette().color(QPalette::Mid), 0.5));
    }
};

void fadeOut(FloatingPanel* panel)
{
    auto* fade = new QPropertyAnimation(panel, "windowOpacity", panel);
    fade->setDuration(static_cast<int>(timing.fade.count()));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, panel, [panel] {
        panel->orderOut();
        if (currentPanel == panel) {
            currentPanel = nullptr;
            panel->deleteLater();
        }
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void Toast::show(const QString& message, const QString& symbol)
{
    if (currentPanel) {
        // Replaced: hidden at once, without a fade.
        currentPanel->orderOut();
        currentPanel->deleteLater();
        currentPanel = nullptr;
    }
    // With no screen attached there is nowhere to show it.
    const auto screen = desktop::screens::underPointer();
    if (!screen)
        return;

    auto* capsule = new ToastCapsule(message, symbol);
    auto* panel = new FloatingPanel(capsule->size());
    panel->setHasShadow(false);
    panel->setIgnoresMouseEvents(true);
    panel->setContentView(capsule);
    panel->setWindowOpacity(1.0);

    const desktop::Rect visible = screen->visibleFrame;
    panel->setFrameOrigin({visible.midX() - panel->width() / 2.0, visible.minY() + bottomMargin});
    panel->orderFrontRegardless();
    currentPanel = panel;

    QTimer::singleShot(timing.visible, panel, [panel] {
        if (currentPanel == panel)
            fadeOut(panel);
    });
}

FloatingPanel* Toast::current()
{
    return currentPanel.data();
}

void Toast::setTiming(Timing newTiming)
{
    timing = newTiming;
}

} // namespace quillmere
