#include "app/capture/TextToolsPanel.h"

#include "app/base/L.h"
#include "app/base/QuillmereLocale.h"
#include "app/capture/TextTools.h"
#include "platform/desktop/Workspace.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmere {

TextToolsPanel::TextToolsPanel(QObject* parent)
    : QObject(parent)
{
}

TextToolsPanel::~TextToolsPanel()
{
    delete panel_.data();
}

QSize TextToolsPanel::contentSize(const desktop::Size& visible)
{
    return {int(std::floor(std::min(0.9 * visible.width, 820.0))), int(std::floor(std::min(0.8 * visible.height, 560.0)))};
}

TextTools* TextToolsPanel::view() const
{
    return panel_ ? panel_->findChild<TextTools*>() : nullptr;
}

void TextToolsPanel::show(const QImage& image, const desktop::Screen& screen, ClipboardService* clipboard)
{
    if (panel_)
        panel_->close();

    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    auto* view = new TextTools(image, screen.backingScale, clipboard, window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->setMinimumSize(minimumContentSize);
    const QSize size = contentSize(screen.visibleFrame.size);
    window->resize(size);
    const desktop::Rect& visible = screen.visibleFrame;
    const desktop::Rect frame{{visible.midX() - size.width() / 2.0, visible.midY() - size.height() / 2.0},
                              {double(size.width()), double(size.height())}};
    window->move(desktop::screens::toQt(frame).topLeft());
    QuillmereLocale::apply(window, [window, view] {
        window->setWindowTitle(L("Text Tools"));
        view->retranslate();
    });
    window->setWindowTitle(L("Text Tools"));
    window->installEventFilter(this);
    panel_ = window;

    desktop::Workspace::shared().activateSelf();
    window->show();
    window->raise();
    window->activateWindow();
}

bool TextToolsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == panel_)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

void TextToolsPanel::windowWillClose()
{
    QWidget* window = panel_.data();
    panel_ = nullptr;
    window->hide();
    window->deleteLater();
}

} // namespace quillmere
