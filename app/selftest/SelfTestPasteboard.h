#pragma once

#include "platform/desktop/Pasteboard.h"

#include <vector>

// Saving and putting back the general pasteboard around the self-test's
// copies, so the user finds what they had copied.
namespace quillmere::SelfTest {

// Every item with its data under each type it declares, in order.
using SavedPasteboard = std::vector<desktop::PasteboardItem>;

SavedPasteboard savePasteboard(desktop::Pasteboard& pasteboard = desktop::Pasteboard::general());
// Clears the pasteboard and writes the saved items in one write; an empty
// list leaves it cleared.
void restorePasteboard(const SavedPasteboard& saved,
                       desktop::Pasteboard& pasteboard = desktop::Pasteboard::general());

// Saves on construction, puts back on every way out of the scope.
class PasteboardKeeper {
public:
    explicit PasteboardKeeper(desktop::Pasteboard& pasteboard = desktop::Pasteboard::general());
    ~PasteboardKeeper();
    PasteboardKeeper(const PasteboardKeeper&) = delete;
    PasteboardKeeper& operator=(const PasteboardKeeper&) = delete;

private:
    desktop::Pasteboard& pasteboard_;
    SavedPasteboard saved_;
};

} // namespace quillmere::SelfTest
