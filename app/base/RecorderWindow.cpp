#include "app/base/RecorderWindow.h"

#include "app/base/L.h"
#include "app/base/Shortcut.h"
#include "app/base/WindowPlacement.h"
#include "platform/desktop/QtKeys.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quillmere {

namespace {

// The modifier a modifier key stands for; none for any other key.
Qt::KeyboardModifiers modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return Qt::MetaModifier;
    default: return Qt::NoModifier;
    }
}

} // namespace

RecorderWindow::RecorderWindow(const QString& title)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(title);
    auto* prompt = new QLabel(L("Press the new shortcut"), this);
    QFont promptFont = prompt->font();
    promptFont.setPointSizeF(15);
    promptFont.setWeight(QFont::DemiBold);
    prompt->setFont(promptFont);

    auto* hint = new QLabel(L("Escape cancels. Delete removes the shortcut."), this);
    QFont hintFont = hint->font();
    hintFont.setPointSizeF(12);
    hint->setFont(hintFont);
    hint->setForegroundRole(QPalette::PlaceholderText);

    chord_ = new QLabel(this);
    QFont chordFont = chord_->font();
    chordFont.setPointSizeF(13);
    chordFont.setWeight(QFont::Medium);
    chord_->setFont(chordFont);
    chord_->setAlignment(Qt::AlignCenter);
    // Room for one line from the start, so the window keeps its height.
    chord_->setMinimumHeight(chord_->fontMetrics().height() + 6);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(28, 22, 28, 22);
    layout->addWidget(prompt);
    layout->addWidget(hint);
    layout->addWidget(chord_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    adjustSize();
    centerOnPrimaryScreen(*this);
}

void RecorderWindow::showChord(const QString& chord)
{
    write(chord);
    wholeChord_ = true;
}

void RecorderWindow::write(const QString& chord)
{
    chord_->setText(chord);
    chord_->setAccessibleName(chord);
}

QString RecorderWindow::shownChord() const
{
    return chord_->text();
}

void RecorderWindow::showHeld(Qt::KeyboardModifiers held)
{
    const Shortcut modifiers{-1, desktop::modifiersFromQt(held & (Qt::ControlModifier | Qt::AltModifier |
                                                                  Qt::ShiftModifier | Qt::MetaModifier)), {}};
    const QString written = QString::fromStdString(modifiers.display());
    write(written.isEmpty() ? QString() : written + QStringLiteral("+\u2026"));
    wholeChord_ = false;
}

void RecorderWindow::keyPressEvent(QKeyEvent* event)
{
    // Other keys reach the recorder's own key handling first; only the
    // modifiers, which it never sees, come here.
    if (const Qt::KeyboardModifiers key = modifierOfKey(event->key()); key != Qt::NoModifier)
        showHeld(event->modifiers() | key);
    QWidget::keyPressEvent(event);
}

void RecorderWindow::keyReleaseEvent(QKeyEvent* event)
{
    // A chord pressed whole stays written while its keys are let go.
    if (const Qt::KeyboardModifiers key = modifierOfKey(event->key()); key != Qt::NoModifier && !wholeChord_)
        showHeld(event->modifiers() & ~key);
    QWidget::keyReleaseEvent(event);
}

void RecorderWindow::closeEvent(QCloseEvent* event)
{
    emit closing(this);
    QWidget::closeEvent(event);
}

} // namespace quillmere
