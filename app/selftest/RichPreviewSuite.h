#pragma once

#include "app/selftest/SuiteRig.h"
#include "platform/foundation/StyledText.h"

#include <functional>
#include <memory>

namespace quillmere {
class ClipboardService;
class ClipStore;
class Localization;
} // namespace quillmere

namespace quillmere::SelfTest {

// "INFO  edition: website, sandboxed: …": a sandbox or Flatpak container
// counts as sandboxed.
void appStoreEdition(const Sinks& sinks);

// Styled text copied into a scratch history keeps its bold and colour, its
// summary says what it is, and its large preview is drawn for a person.
struct RichPreviewRig {
    Sinks sinks;
    std::filesystem::path folder;
    Localization* localization = nullptr;
    // A service over the scratch store, not started.
    std::function<std::unique_ptr<ClipboardService>(std::unique_ptr<ClipStore>)> makeService;
    // RTF bytes of a styled document; empty when it cannot be made.
    std::function<std::string(const styled::Document&)> encodeRtf;

    static RichPreviewRig shipped(const SuiteContext& context);
};

void richPreview(const RichPreviewRig& rig);

} // namespace quillmere::SelfTest
