#include "app/selftest/SelfTestPasteboard.h"

namespace quillmere::SelfTest {

SavedPasteboard savePasteboard(desktop::Pasteboard& pasteboard)
{
    SavedPasteboard saved;
    for (const desktop::PasteboardItem& item : pasteboard.items()) {
        desktop::PasteboardItem copy;
        for (const std::string& type : item.types())
            if (auto data = item.data(type))
                copy.setData(type, *data);
        saved.push_back(std::move(copy));
    }
    return saved;
}

void restorePasteboard(const SavedPasteboard& saved, desktop::Pasteboard& pasteboard)
{
    pasteboard.clearContents();
    if (!saved.empty())
        pasteboard.writeItems(saved);
}

PasteboardKeeper::PasteboardKeeper(desktop::Pasteboard& pasteboard)
    : pasteboard_(pasteboard), saved_(savePasteboard(pasteboard))
{
}

PasteboardKeeper::~PasteboardKeeper()
{
    restorePasteboard(saved_, pasteboard_);
}

} // namespace quillmere::SelfTest
