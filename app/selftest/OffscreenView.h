#pragma once

#include "app/selftest/SuiteRig.h"

#include <QSize>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace quillmere::SelfTest {

// The view drawn at the primary screen's pixel ratio, the whole of it or a
// region in its own coordinates.
QImage drawView(QWidget& view, const QRect& region = {});
// Writes a PNG for a person to look at; false when it could not be written
// (which changes no result).
bool savePicture(const QImage& picture, const std::filesystem::path& file);

// A borderless window that is never put on screen, hosting one view at a
// fixed size so a suite can lay it out, measure it and draw it.
class OffscreenView {
public:
    explicit OffscreenView(QSize size);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    // Takes the view over.
    void put(QWidget* view);
    QWidget* view() const { return view_; }
    // Lays the view out and lets events flow for 0.3 s.
    void settle(const Sinks& sinks);
    // The height the view's layout asks for at the window's width, in points.
    double fittingHeight() const;
    bool save(const std::filesystem::path& file) const;

private:
    std::unique_ptr<QWidget> window_;
    QWidget* view_ = nullptr;
};

} // namespace quillmere::SelfTest
