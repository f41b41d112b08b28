#pragma once

#include <stdexcept>
#include <string>

namespace quillmere {

// Why a recording or its GIF could not be delivered. The texts are English
// on purpose: they end up in logs as well as in the "Capture failed" toast.
class RecordingFailure : public std::runtime_error {
public:
    enum class Kind { cannotWrite, nothingRecorded };

    static RecordingFailure cannotWrite(const std::string& reason)
    {
        return {Kind::cannotWrite, "The recording could not be written: " + reason};
    }
    static RecordingFailure nothingRecorded() { return {Kind::nothingRecorded, "Nothing was recorded."}; }

    Kind kind() const { return kind_; }

private:
    RecordingFailure(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind_;
};

} // namespace quillmere
