#pragma once

#include "app/clipboard/Copied.h"
#include "core/history/ClipItem.h"
#include "platform/desktop/Pasteboard.h"

#include <filesystem>
#include <optional>
#include <vector>

// How history entries and the app's own copies go onto the pasteboard.
namespace quillmere {

// The pasteboard items of an entry; none when nothing of it can be written
// (no picture file, or none of its files left).
std::vector<desktop::PasteboardItem> pasteboardItems(const ClipItem& item, bool plain,
                                                     const std::filesystem::path& payloadFolder);

// A picture as PNG with its TIFF form: the given one, else one made from
// the PNG when a reader asks for it.
desktop::PasteboardItem pictureItem(const CopiedBytes& png, const std::optional<CopiedBytes>& tiff);

// Clears the pasteboard and writes the items, each marked as the app's own
// copy so the watcher passes it by.
void writeOwnItems(desktop::Pasteboard& pasteboard, std::vector<desktop::PasteboardItem> items);

} // namespace quillmere
