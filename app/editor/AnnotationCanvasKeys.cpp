// Keys of the editor canvas and its in-place text fields.
#include "app/editor/AnnotationCanvas.h"

#include "app/base/L.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationStyles.h"
#include "app/editor/CanvasGesture.h"
#include "app/editor/CanvasTextField.h"
#include "app/imaging/TextLines.h"
#include "core/capture/StrokeSize.h"
#include "core/capture/TextMeasurer.h"
#include "platform/desktop/QtKeys.h"
#include "platform/desktop/SystemFont.h"

#include <QKeyEvent>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace quillmere {

namespace {

namespace modifier = desktop::modifier;

QColor toQt(const DocumentColor& c)
{
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

std::string trimmed(const std::string& text, std::string_view drop)
{
    const auto first = text.find_first_not_of(drop);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(drop) - first + 1);
}

} // namespace

const std::map<std::string, AnnotationTool>& AnnotationCanvas::toolKeys()
{
    static const std::map<std::string, AnnotationTool> keys = {
        {"v", AnnotationTool::select},      {"a", AnnotationTool::arrow},    {"r", AnnotationTool::rectangle},
        {"o", AnnotationTool::ellipse},     {"l", AnnotationTool::line},     {"p", AnnotationTool::pen},
        {"h", AnnotationTool::highlighter}, {"t", AnnotationTool::text},     {"e", AnnotationTool::retext},
        {"n", AnnotationTool::counter},     {"x", AnnotationTool::pixelate}, {"b", AnnotationTool::blur},
        {"s", AnnotationTool::spotlight},   {"c", AnnotationTool::crop},
    };
    return keys;
}

std::optional<int> AnnotationCanvas::styleSlot(const std::string& key, desktop::ModifierFlags modifiers)
{
    if (key.empty() || (modifiers & modifier::chordMask))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc() || end != key.data() + key.size() || value < 1 || value > 4)
        return std::nullopt;
    return value - 1;
}

void AnnotationCanvas::keyPressEvent(QKeyEvent* event)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (handleKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event); // on to the window
}

bool AnnotationCanvas::event(QEvent* event)
{
    // Return, Escape, Delete and the arrows stay here when the canvas uses
    // them, before any window shortcut of the same key can take them.
    if (event->type() == QEvent::ShortcutOverride) {
        const desktop::KeyEvent key = desktop::keyEventFromQt(*static_cast<QKeyEvent*>(event));
        const bool selected = model_.selection().has_value();
        const bool cropping = model_.tool() == AnnotationTool::crop;
        bool claimed = false;
        switch (key.keyCode) {
        case 51: case 117: case 123: case 124: case 125: case 126: claimed = selected; break;
        case 53: claimed = selected || cropping; break;
        case 36: case 76: claimed = cropping; break;
        default: break;
        }
        if (claimed) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool AnnotationCanvas::handleKey(const QKeyEvent& event)
{
    const desktop::KeyEvent key = desktop::keyEventFromQt(event);
    if (const auto slot = styleSlot(key.charactersIgnoringModifiers, key.modifiers)) {
        applyStyleSlot(*slot);
        return true;
    }
    const double step = (key.modifiers & modifier::shift ? 10 : 1) * model_.scale();
    const bool selected = model_.selection().has_value();
    const auto nudge = [&](double dx, double dy) {
        if (!selected)
            return false;
        model_.nudgeSelection({dx, dy});
        return true;
    };
    const auto leaveCrop = [&] {
        if (model_.tool() != AnnotationTool::crop)
            return false;
        model_.setTool(AnnotationTool::select);
        return true;
    };
    switch (key.keyCode) {
    case 51:
    case 117:
        if (!selected)
            return false;
        model_.deleteSelection();
        return true;
    case 53:
        if (selected) {
            model_.setSelection(std::nullopt);
            return true;
        }
        return leaveCrop();
    case 36:
    case 76:
        return leaveCrop();
    case 123: return nudge(-step, 0);
    case 124: return nudge(step, 0);
    case 125: return nudge(0, step);
    case 126: return nudge(0, -step);
    default:
        break;
    }
    if ((key.modifiers & (modifier::control | modifier::option | modifier::command))
        || key.charactersIgnoringModifiers.empty())
        return false;
    std::string letter = key.charactersIgnoringModifiers;
    std::transform(letter.begin(), letter.end(), letter.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = toolKeys().find(letter);
    if (found == toolKeys().end())
        return false;
    model_.setTool(found->second);
    return true;
}

void AnnotationCanvas::undo()
{
    if (model_.canUndo())
        model_.undo();
}

void AnnotationCanvas::redo()
{
    if (model_.canRedo())
        model_.redo();
}

void AnnotationCanvas::applyStyleSlot(int slot)
{
    const auto& styles = AnnotationStyles::shared().styleSlots();
    if (slot >= 0 && slot < static_cast<int>(styles.size()))
        model_.apply(styles[static_cast<std::size_t>(slot)]);
}

// Text fields ------------------------------------------------------------------

QLineEdit* AnnotationCanvas::textField() const
{
    return editor_;
}

void AnnotationCanvas::beginText(Point at, const std::string& text, std::optional<double> size,
                                 std::optional<DocumentColor> color)
{
    const Fit f = fit();
    const double pixels = size ? *size : model_.textPoints() * model_.scale();
    gesture_->editorOrigin = at;
    const DocumentColor ink = color ? *color : model_.color();
    gesture_->fieldColor = ink;

    auto* field = new CanvasTextField(this);
    field->setText(QString::fromStdString(text));
    // Logical pixels, as the words will be drawn, so committing them does not jump.
    field->setFont(desktop::SystemFont::font(pixels * f.scale, FontWeight::semibold, field));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, toQt(ink));
    field->setPalette(palette);
    field->setPlaceholderText(L("Type, then Return"));
    const QPointF p = toView(at, f);
    openField(field, QRectF(p.x() - 2, p.y(), std::max(width() - p.x() - 8, 160.0), 1.35 * pixels * f.scale));
}

void AnnotationCanvas::beginRetext(Point at)
{
    const Fit f = fit();
    const double tol = 6 / std::max(f.scale, 0.01);
    const QImage& picture = model_.renderer().image();
    Gesture::RetextDraft draft;
    if (const auto mark = model_.retextAnnotation(at, tol)) {
        draft = {*mark->shape.as<Annotation::Retext>(), mark->id};
    } else if (const auto line = model_.line(at, tol)) {
        draft = {TextLines::patch(*line, picture), std::nullopt};
    } else {
        return;
    }
    gesture_->retextDraft = draft;
    const Annotation::Retext& patch = draft.patch;

    auto* field = new CanvasTextField(this);
    field->setText(QString::fromStdString(patch.text));
    field->setFont(desktop::SystemFont::font(std::max(f.scale * patch.fontSize, 4.0), patch.weight, field));
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, toQt(patch.fill));
    palette.setColor(QPalette::Window, toQt(patch.fill));
    palette.setColor(QPalette::Text, toQt(patch.ink));
    field->setPalette(palette);
    field->setPlaceholderText(L("Empty erases the line"));
    const Rect cover = patch.text == patch.original
        ? patch.cover
        : [&] {
              const Rect painted = patch.paintedCover(model_.renderer().text());
              const Rect a = patch.cover.standardized();
              if (isNull(painted))
                  return a;
              const Rect b = painted.standardized();
              const double x0 = std::min(a.minX(), b.minX());
              const double y0 = std::min(a.minY(), b.minY());
              return makeRect(x0, y0, std::max(maxX(a), maxX(b)) - x0, std::max(maxY(a), maxY(b)) - y0);
          }();
    const QRectF rv = toView(cover, f);
    const double lx = toView(Point{patch.line.minX(), 0}, f).x();
    const double w = std::max(std::min(width() - lx - 8, 240.0), rv.right() - lx + 2);
    openField(field, QRectF(lx - 2, rv.top(), w, rv.height()));
}

void AnnotationCanvas::openField(CanvasTextField* field, const QRectF& frame)
{
    field->setGeometry(frame.toAlignedRect());
    connect(field, &CanvasTextField::commitRequested, this, &AnnotationCanvas::commitText);
    connect(field, &QLineEdit::editingFinished, this, &AnnotationCanvas::commitText);
    connect(field, &CanvasTextField::cancelRequested, this, &AnnotationCanvas::cancelText);
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    editor_ = field;
}

void AnnotationCanvas::closeField(CanvasTextField* field)
{
    // The field's removal ends its editing once more; nothing listens by then.
    disconnect(field, nullptr, this, nullptr);
    field->hide();
    field->deleteLater();
    setFocus(Qt::OtherFocusReason);
}

void AnnotationCanvas::commitText()
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!editor_)
        return;
    CanvasTextField* field = editor_;
    editor_ = nullptr;
    const std::string typed = field->text().toStdString();
    Gesture& g = *gesture_;

    if (g.retextDraft) {
        Gesture::RetextDraft draft = std::move(*g.retextDraft);
        g.retextDraft.reset();
        closeField(field);
        draft.patch.text = trimmed(typed, "\r\n");
        model_.applyRetext(TextLines::fit(draft.patch, model_.renderer().image()), draft.replacing);
        update();
        return;
    }

    const std::string words = trimmed(typed, " \t\r\n");
    closeField(field);
    if (g.editingText) {
        const Uuid id = *g.editingText;
        g.editingText.reset();
        if (!words.empty())
            model_.replaceText(id, words);
        update();
        return;
    }
    if (!words.empty()) {
        const double width = StrokeSizes::strokePoints(model_.size()) * model_.scale();
        const double fontSize = model_.textPoints() * model_.scale();
        model_.add(Annotation{Uuid::random(), Annotation::Shape{Annotation::Shape::Text{g.editorOrigin, words, fontSize}},
                              g.fieldColor.value_or(model_.color()), width});
    }
    update();
}

void AnnotationCanvas::cancelText()
{
    if (!editor_)
        return;
    CanvasTextField* field = editor_;
    editor_ = nullptr;
    gesture_->retextDraft.reset();
    gesture_->editingText.reset();
    closeField(field);
    update();
}

} // namespace quillmere
