#include "core/settingsfile/ConfigPack.h"

namespace quillmere {

const std::vector<ConfigSetting>& ConfigPack::settingsRules()
{
    using G = ConfigGroup;
    using S = ConfigSetting;
    static const std::vector<ConfigSetting> rules = {
        {"watermark.always", G::watermarks, S::Bool{}},
        {"watermark.pins", G::watermarks, S::Bool{}},
        {"capture.autoRedact", G::redaction, S::Bool{}},
        {"editor.tool", G::editor, S::Word{{"select", "arrow", "rectangle", "ellipse", "line", "pen", "highlighter", "text",
                                           "retext", "counter", "pixelate", "blur", "spotlight"}}},
        {"editor.color", G::editor, S::Choice{{0, 1, 2, 3, 4, 5, 6, 7}}},
        {"editor.size", G::editor, S::Word{{"small", "medium", "large"}}},
        {"capture.backdropAlways", G::backdrop, S::Bool{}},
        {"capture.save", G::saving, S::Bool{}},
        {"capture.copy", G::capture, S::Bool{}},
        {"capture.preview", G::capture, S::Bool{}},
        {"capture.openEditor", G::capture, S::Bool{}},
        {"capture.history", G::capture, S::Bool{}},
        {"capture.sound", G::capture, S::Bool{}},
        {"capture.magnifier", G::capture, S::Bool{}},
        {"capture.delay", G::capture, S::Choice{{3, 5, 10}}},
        {"record.fps", G::recording, S::Choice{{30, 60}}},
        {"record.cursor", G::recording, S::Bool{}},
        {"record.clicks", G::recording, S::Bool{}},
        {"record.keys", G::recording, S::Bool{}},
        {"record.systemAudio", G::recording, S::Bool{}},
        {"record.microphone", G::recording, S::Bool{}},
        {"record.countdown", G::recording, S::Choice{{0, 3, 5}}},
        {"clip.text", G::clipboard, S::Bool{}},
        {"clip.links", G::clipboard, S::Bool{}},
        {"clip.images", G::clipboard, S::Bool{}},
        {"clip.files", G::clipboard, S::Bool{}},
        {"clip.remote", G::clipboard, S::Bool{}},
        {"clip.appRules", G::clipboard, S::AppRules{{"normal", "hourly", "skip"}}},
        {"clip.retentionDays", G::clipboard, S::Choice{{0, 7, 30, 90, 365}}},
        {"clip.maxItems", G::clipboard, S::Choice{{500, 1000, 5000, 20000}}},
        {"clip.cleanLinks", G::clipboard, S::Bool{}},
        {"paste.direct", G::clipboard, S::Bool{}},
        {"history.style", G::clipboard, S::Word{{"shelf", "window"}}},
        {"history.peek", G::clipboard, S::Bool{}},
        {"history.peekSeconds", G::clipboard, S::Range{0.8, 4.0}},
        {"history.hoverOpen", G::clipboard, S::Bool{}},
        {"pasteStack.reversed", G::clipboard, S::Bool{}},
        {"snippets.enabled", G::snippets, S::Bool{}},
        {"menubar.enabled", G::menuBar, S::Bool{}},
        {"menubar.autoHide", G::menuBar, S::Choice{{0, 5, 10, 30}}},
        {"menubar.hover", G::menuBar, S::Bool{}},
        {"menubar.onChange", G::menuBar, S::Bool{}},
        {"menubar.always", G::menuBar, S::Bool{}},
        {"menubar.panel", G::menuBar, S::Bool{}},
        {"menubar.revealApps", G::menuBar, S::Apps{}},
        {"monitor.enabled", G::monitor, S::Bool{}},
        {"monitor.cpu", G::monitor, S::Bool{}},
        {"monitor.memory", G::monitor, S::Bool{}},
        {"monitor.network", G::monitor, S::Bool{}},
        {"monitor.battery", G::monitor, S::Bool{}},
    };
    return rules;
}

const std::map<std::string, ConfigSetting, std::less<>>& ConfigPack::rulesByKey()
{
    static const std::map<std::string, ConfigSetting, std::less<>> byKey = [] {
        std::map<std::string, ConfigSetting, std::less<>> map;
        for (const auto& setting : settingsRules())
            map.emplace(setting.key, setting);
        return map;
    }();
    return byKey;
}

} // namespace quillmere
