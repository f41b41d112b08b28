#pragma once

#include "app/selftest/MainRun.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// The step groups of the full run that drive the app's own features, each
// on objects of its own made in the work folder.
namespace quillmere::SelfTest {

// Ten marks in an editor model, undo and redo, and the rendered picture
// checked pixel by pixel. The annotated PNG; none when it could not be
// rendered (the run stops there).
std::optional<QByteArray> editorModel(const MainRunRig& rig, const QImage& picture);

// Captures and captured text in a scratch history, and pausing recording
// as the history views see it.
void clipboardHistory(const MainRunRig& rig, const QByteArray& annotated);

// File saving, the countdown, a thumbnail's quick action and sharing of a
// capture controller of the run's own.
void captureController(const MainRunRig& rig, const QImage& picture, const QByteArray& annotated);

} // namespace quillmere::SelfTest
