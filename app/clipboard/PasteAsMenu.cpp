#include "app/clipboard/PasteAsMenu.h"

#include "app/base/L.h"
#include "app/clipboard/ClipboardViewModel.h"

namespace quillmere {

std::vector<TextTransform> PasteAsMenu::candidates(const ClipItem& item)
{
    if (item.kind == ClipKind::image || item.kind == ClipKind::files)
        return {};
    return TextTransform::applicable(item.text);
}

PasteAsMenu* PasteAsMenu::make(const ClipItem& item, ClipboardViewModel& model, Localization& localization,
                               QWidget* parent)
{
    const auto transforms = candidates(item);
    if (transforms.empty())
        return nullptr;
    return new PasteAsMenu(item, transforms, model, localization, parent);
}

PasteAsMenu::PasteAsMenu(const ClipItem& item, const std::vector<TextTransform>& transforms, ClipboardViewModel& model,
                         Localization& localization, QWidget* parent)
    : QMenu(localizedString(localization, "Paste As", {}), parent)
{
    for (const TextTransform transform : transforms) {
        QAction* action = addAction(localizedString(localization, transform.title(), {}));
        connect(action, &QAction::triggered, this, [item, transform, &model] { choose(item, transform, model); });
    }
}

void PasteAsMenu::choose(const ClipItem& item, TextTransform transform, ClipboardViewModel& model)
{
    model.pendingTransform = transform;
    model.setSelectedID(item.id);
    model.onPaste(item, true);
}

} // namespace quillmere
