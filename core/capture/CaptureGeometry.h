#pragma once

#include "core/capture/RectMath.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Small computations shared by screen capture, the selection overlay and the
// annotation editor. "Screen-local" is points relative to one screen, origin
// bottom-left, y up; "global window-list" is origin top-left of the primary
// screen, y down; "image pixels" is origin top-left, y down.
namespace quillmere::CaptureGeometry {

struct Arrow {
    Point shaftEnd; // where the stroked line stops, inside the head
    Point tip;
    Point left;     // back corners of the head
    Point right;
    friend bool operator==(const Arrow&, const Arrow&) = default;
};

// The rectangle spanned by two points.
Rect rect(Point from, Point to);

// A screen-local rectangle as whole pixels of that screen's frozen image;
// none when nothing of at least one pixel each way remains.
std::optional<Rect> pixelRect(const Rect& rect, Size screenSize, Size imageSize);

// A global window-list rectangle in one screen's local coordinates.
Rect localRect(const Rect& fromGlobal, const Rect& screenFrame, double primaryHeight);

Arrow arrow(Point from, Point to, double lineWidth);

// Scaled down (never up) to fit the box, ratio kept, rounded to whole numbers.
Size fit(Size size, Size in);

// "Quillmere 2026-12-16 at 08.04.47.png" for that moment in that time zone.
std::string fileName(double secondsSince1970, std::string_view timeZone, std::string_view ext);

using ExistsCheck = std::function<bool(const std::filesystem::path&)>;

// Whether anything, a dangling symbolic link included, occupies the path.
bool occupied(const std::filesystem::path& path);

// The first of "name.ext", "name 2.ext", "name 3.ext", … in the folder for
// which `exists` says no. Only a guess for a later write: a caller that
// writes the file itself should use `createFree`.
std::filesystem::path freeURL(std::string_view named, const std::filesystem::path& in,
                              const ExistsCheck& exists = occupied);

// The candidate names of `freeURL`, in order: "name.ext" for 1, "name 2.ext" for 2, …
std::filesystem::path candidate(std::string_view named, const std::filesystem::path& in, long long number);

// Creates the first free name of that sequence, atomically: the file is
// opened with O_CREAT | O_EXCL, so two writers never get the same name and an
// existing file or link is never opened. Owns the descriptor.
class CreatedFile {
public:
    CreatedFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    ~CreatedFile();
    CreatedFile(CreatedFile&& other) noexcept;
    CreatedFile& operator=(CreatedFile&& other) noexcept;
    CreatedFile(const CreatedFile&) = delete;
    CreatedFile& operator=(const CreatedFile&) = delete;

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // Writes all bytes; false (with errno set) when the write fails.
    bool write(std::string_view bytes);
    // Closes the descriptor, reporting the result; false with errno set when it fails.
    bool close();

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// Throws std::filesystem::filesystem_error when a name cannot be created for
// any reason other than being taken (missing folder, no permission, …).
CreatedFile createFree(std::string_view named, const std::filesystem::path& in, mode_t mode = 0644);

// Moves the file into the folder under the first free name of that sequence,
// never replacing anything: a rename that refuses to replace (or a new link),
// across file systems a copy into a file made by `createFree`. Throws
// std::filesystem::filesystem_error; the file then stays where it was.
std::filesystem::path moveFree(const std::filesystem::path& file, std::string_view named, const std::filesystem::path& in);

// Makes the folder (0700) when missing; true when it is a real folder of this
// user that no one else may enter.
bool ownPrivateFolder(const std::filesystem::path& folder);

// Frame of the magnifier loupe beside the pointer, kept inside the bounds (y up).
Rect loupeFrame(Point pointer, Size size, const Rect& in, double gap);

// The (2r+1)-pixel square around the pixel under the point, kept inside the image.
Rect sampleRect(Point around, int radius, Size imageSize);

// "#FF8000"; each component clamped to 0…255.
std::string hex(int r, int g, int b);

} // namespace quillmere::CaptureGeometry
