#include "platform/desktop/live/TrayNotice.h"

#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/WindowTraits.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quillmere::desktop {

namespace {
constexpr int noticeWidth = 380;
constexpr int margin = 16;
} // namespace

TrayNotice::TrayNotice(const QPixmap& icon)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName("trayNotice");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    markNonActivating(this);
    setWindowTitle(QStringLiteral("Quillmere"));

    auto* text = new QLabel(desktopText(message), this);
    text->setObjectName("message");
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    auto* ok = new QPushButton(desktopText("OK"), this);
    ok->setObjectName("ok");
    ok->setFocusPolicy(Qt::NoFocus);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (!icon.isNull()) {
        auto* picture = new QLabel(this);
        picture->setPixmap(icon);
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture);
    }
    row->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addLayout(row);
    column->addLayout(buttons);
    setFixedWidth(noticeWidth);
    adjustSize();

    // Top right of the main screen, where a tray would sit.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.right() - noticeWidth - margin, available.top() + margin);
    }
}

} // namespace quillmere::desktop
