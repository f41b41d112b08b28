#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/capture/RectMath.h"
#include "core/capture/SensitiveText.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillmere {
class AnnotationModel;
}

namespace quillmere::SelfTest {

// Private details on a page are found, covered in one step and no longer
// read, while the ordinary line stays readable.
struct RedactionRig {
    struct Region {
        SensitiveText::Kind kind;
        Rect rect; // picture pixels, top-left origin
    };
    struct Redacted {
        QImage picture;
        int count = 0;
    };

    Sinks sinks;
    std::filesystem::path folder;
    std::function<std::vector<Region>(const QImage&)> find;
    std::function<Redacted(const QImage&)> redact;
    std::function<std::optional<std::string>(const QImage&)> recognizeText;
    // An editor model for the page at scale 2, never shown.
    std::function<std::shared_ptr<AnnotationModel>(const QImage&)> makeEditor;

    static RedactionRig shipped(const SuiteContext& context);
};

void redaction(const RedactionRig& rig);

// The page's private details, as sample values no real account has.
inline constexpr const char* kSampleAddress = "jane.doe@example.com";
inline constexpr const char* kSampleKey = "AKIAIOSFODNN7EXAMPLE";

} // namespace quillmere::SelfTest
