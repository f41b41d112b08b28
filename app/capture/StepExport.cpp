#include "app/capture/StepExport.h"

#include "app/base/L.h"
#include "app/capture/StepCaptionText.h"
#include "core/capture/StepFileWriting.h"

#include <cerrno>
#include <exception>
#include <new>

namespace quillmere::StepExport {

Outcome write(const StepSequence& steps, bool markdown, const std::filesystem::path& location, bool simplifiedChinese)
{
    Outcome outcome;
    try {
        if (markdown) {
            outcome.written = steps.writeMarkdown(location);
            return outcome;
        }
        const Bitmap sheet = steps.sheet(pixelLimit, StepCaptionText(simplifiedChinese));
        const image::Bytes png = image::encodePng(sheet);
        if (png.empty())
            throw StepSequence::Failure(StepSequence::Failure::Kind::invalidImage);
        stepfiles::writeFileAtomically(location, png);
        outcome.written = location;
    } catch (const StepSequence::Failure& failure) {
        outcome.failure = failure.kind;
    } catch (const std::filesystem::filesystem_error& error) {
        outcome.fileError = error.code();
    } catch (const std::system_error& error) {
        outcome.fileError = error.code();
    } catch (const std::bad_alloc&) {
        outcome.failure = StepSequence::Failure::Kind::tooLarge;
    } catch (const std::exception& error) {
        outcome.other = error.what();
    }
    return outcome;
}

namespace {

QString fileReason(const std::error_code& code)
{
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
        return L("You don’t have permission to write there.");
    if (code == std::errc::no_space_on_device)
        return L("There isn’t enough space on the disk.");
    if (code == std::errc::read_only_file_system)
        return L("The disk is read-only.");
    if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory)
        return L("The folder no longer exists.");
    return L("The files could not be written.");
}

} // namespace

QString reason(const Outcome& outcome)
{
    using Kind = StepSequence::Failure::Kind;
    if (outcome.failure) {
        switch (*outcome.failure) {
        case Kind::tooLarge:
            return L("Too large for one PNG. Export as Markdown or remove some steps.");
        case Kind::unfinished:
            return L("Some steps are not ready yet.");
        case Kind::invalidImage:
            return L("A step’s screenshot could not be read.");
        }
    }
    if (outcome.fileError)
        return fileReason(*outcome.fileError);
    return QString::fromStdString(outcome.other);
}

} // namespace quillmere::StepExport
