#include "app/settings/ConfigGroupTitle.h"

#include "app/base/L.h"

namespace quillmere::configgroup {

const std::vector<ConfigGroup>& available()
{
    return allCases();
}

QString title(ConfigGroup group)
{
    switch (group) {
    case ConfigGroup::watermarks: return L("Watermarks");
    case ConfigGroup::redaction: return L("Private details");
    case ConfigGroup::editor: return L("Annotation style");
    case ConfigGroup::backdrop: return L("Background");
    case ConfigGroup::shortcuts: return L("Shortcuts");
    case ConfigGroup::saving: return L("Save location");
    case ConfigGroup::capture: return L("After capture");
    case ConfigGroup::recording: return L("Recording");
    case ConfigGroup::clipboard: return L("Clipboard");
    case ConfigGroup::snippets: return L("Snippets");
    case ConfigGroup::menuBar: return L("Menu Bar");
    case ConfigGroup::monitor: return L("Monitor");
    }
    return {};
}

} // namespace quillmere::configgroup
