#pragma once

#include "app/selftest/MainRun.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

// The step groups of the full run that drive the app's own features, each
// on objects of its own made in the work folder.
namespace quillmere {
class ClipboardService;
}

namespace quillmere::SelfTest {

// A service over a scratch history in the work folder; none, after a failed
// check naming the error, when its store cannot be opened.
std::unique_ptr<ClipboardService> scratchHistory(const MainRunRig& rig, const char* folder);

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
