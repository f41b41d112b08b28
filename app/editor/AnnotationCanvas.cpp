#include "app/editor/AnnotationCanvas.h"

#include "app/editor/AnnotationModel.h"
#include "app/editor/CanvasTextField.h"

#include <QPainter>
#include <QPaintEvent>

#include <cctype>
#include <charconv>

namespace quillmere {

struct AnnotationCanvas::Gesture {};
struct AnnotationCanvas::Layers {};

AnnotationCanvas::AnnotationCanvas(AnnotationModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , gesture_(std::make_unique<Gesture>())
    , layers_(std::make_unique<Layers>())
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

AnnotationCanvas::~AnnotationCanvas() = default;

AnnotationCanvas::Fit AnnotationCanvas::fit() const
{
    return {};
}

void AnnotationCanvas::commitText() {}

QLineEdit* AnnotationCanvas::textField() const
{
    return editor_;
}

const std::map<std::string, AnnotationTool>& AnnotationCanvas::toolKeys()
{
    static const std::map<std::string, AnnotationTool> keys = {
        {"v", AnnotationTool::select},    {"a", AnnotationTool::arrow},   {"r", AnnotationTool::rectangle},
        {"o", AnnotationTool::ellipse},   {"l", AnnotationTool::line},    {"p", AnnotationTool::pen},
        {"h", AnnotationTool::highlighter}, {"t", AnnotationTool::text},  {"e", AnnotationTool::retext},
        {"n", AnnotationTool::counter},   {"x", AnnotationTool::pixelate}, {"b", AnnotationTool::blur},
        {"s", AnnotationTool::spotlight}, {"c", AnnotationTool::crop},
    };
    return keys;
}

std::optional<int> AnnotationCanvas::styleSlot(const std::string& key, desktop::ModifierFlags modifiers)
{
    if (key.empty() || (modifiers & desktop::modifier::chordMask))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc() || end != key.data() + key.size() || value < 1 || value > 4)
        return std::nullopt;
    return value - 1;
}

QSize AnnotationCanvas::sizeHint() const
{
    return {800, 500};
}

void AnnotationCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
}

void AnnotationCanvas::mousePressEvent(QMouseEvent*) {}
void AnnotationCanvas::mouseDoubleClickEvent(QMouseEvent*) {}
void AnnotationCanvas::mouseMoveEvent(QMouseEvent*) {}
void AnnotationCanvas::mouseReleaseEvent(QMouseEvent*) {}
void AnnotationCanvas::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}
void AnnotationCanvas::resizeEvent(QResizeEvent*) {}

} // namespace quillmere
