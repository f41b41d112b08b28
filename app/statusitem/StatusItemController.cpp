#include "app/statusitem/StatusItemController.h"

#include "app/base/Alert.h"
#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/base/ShortcutText.h"
#include "app/base/StandardDefaults.h"
#include "app/base/TitleFit.h"
#include "app/clipboard/ClipTitle.h"
#include "app/clipboard/ClipboardService.h"
#include "app/feedback/FeedbackWindow.h"
#include "app/menubar/MenuBarItems.h"
#include "app/statusitem/MenuBarIcon.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/StatusBar.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace quillmere {

namespace {

struct CaptureRow {
    ShortcutAction action;
    const char* symbol;
};

constexpr CaptureRow kCaptureRows[] = {
    {ShortcutAction::captureArea, "rectangle.dashed"},
    {ShortcutAction::captureWindow, "macwindow"},
    {ShortcutAction::captureFullscreen, "display"},
    {ShortcutAction::captureText, "text.viewfinder"},
    {ShortcutAction::captureScrolling, "arrow.down.doc"},
    {ShortcutAction::captureLastArea, "arrow.counterclockwise"},
    {ShortcutAction::captureDelayed, "timer"},
    {ShortcutAction::recordScreen, "record.circle"},
    {ShortcutAction::recordGIF, "photo.stack"},
};

constexpr int kTooltipCharacters = 500;

const char* const kManagerExplanation =
    "Two new items are in the menu bar: an arrow (\u2039) and a thin divider (\u2502) left of it.\n\n"
    "Hold Ctrl and drag the icons you rarely need to the left of the divider. Click the arrow to hide or show "
    "them; they hide again by themselves after a few seconds (see Settings \u203A Menu Bar).";

// Menus read "&" as the mark of a mnemonic; titles mean it literally.
QString literal(QString title)
{
    return title.replace(u'&', QStringLiteral("&&"));
}

QAction* addRow(QMenu& menu, const QString& title, const char* symbol = nullptr)
{
    QAction* row = menu.addAction(literal(title));
    if (symbol)
        row->setIcon(desktop::systemSymbol(symbol));
    return row;
}

// The chord's text goes after a tab: the menu shows it in its shortcut column.
void showChord(QAction* row, const QString& chord)
{
    if (!chord.isEmpty())
        row->setText(row->text() + u'\t' + chord);
}

} // namespace

StatusItemController::StatusItemController(ClipboardService& clipboard, Preferences& preferences,
                                           desktop::StatusBar& bar, Localization& localization,
                                           UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , clipboard_(clipboard)
    , preferences_(preferences)
    , bar_(bar)
    , localization_(localization)
    , defaults_(defaults)
{
    item_ = bar_.statusItem(desktop::statusItemLength::square);
    const double ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    item_->setImage(MenuBarIcon::image(ratio), true);
    item_->setAccessibilityDescription(QStringLiteral("Quillmere"));

    connect(&preferences_, &Preferences::pausedChanged, this, [this](bool paused) {
        showPaused(paused);
        item_->refreshMenu();
    });
    showPaused(preferences_.paused());
    // Trays that show a copy of the menu get a fresh one when a shown value changes.
    connect(&clipboard_, &ClipboardService::revisionChanged, this, [this] { item_->refreshMenu(); });

    item_->setMenu(std::make_unique<QMenu>());
    item_->setMenuNeedsUpdate([self = QPointer(this)](QMenu& menu) {
        if (self)
            self->menuNeedsUpdate(menu);
    });
    MenuBarItems::registerItem(item_, [] { return std::optional<std::string>("Quillmere"); });
}

StatusItemController::StatusItemController(ClipboardService& clipboard, QObject* parent)
    : StatusItemController(clipboard, Preferences::shared(), desktop::StatusBar::system(), Localization::shared(),
                           standardUserDefaults(), parent)
{
}

StatusItemController::~StatusItemController()
{
    bar_.removeStatusItem(item_);
}

QString StatusItemController::text(std::string_view key) const
{
    return localizedString(localization_, key, {});
}

void StatusItemController::showPaused(bool paused)
{
    item_->setAppearsDisabled(paused);
    item_->setToolTip(paused ? text("Quillmere: clipboard recording paused") : QStringLiteral("Quillmere"));
}

void StatusItemController::menuNeedsUpdate(QMenu& menu)
{
    menu.clear();
    const auto chord = [this](ShortcutAction action) { return chordText(defaults_, action, {}, localization_); };

    QAction* history = addRow(menu, text("Clipboard History"), "doc.on.clipboard");
    showChord(history, chord(ShortcutAction::clipboardHistory));
    connect(history, &QAction::triggered, this, [this] { openClipboardHistory(); });
    addRecentClips(menu);

    QAction* stack = addRow(menu, pasteStackActive() ? text("Stop Paste Stack") : text("Paste Stack\u2026"),
                            "square.stack.3d.up");
    showChord(stack, chord(ShortcutAction::pasteStack));
    connect(stack, &QAction::triggered, this, [this] { runCapture(QStringLiteral("pasteStack")); });

    const bool paused = preferences_.paused();
    QAction* pause = addRow(menu, paused ? text("Resume Recording") : text("Pause Recording"),
                            paused ? "play.circle" : "pause.circle");
    connect(pause, &QAction::triggered, this, [this] { preferences_.setPaused(!preferences_.paused()); });
    menu.addSeparator();

    if (isRecording()) {
        QAction* stop = addRow(menu, text("Stop Recording"), "stop.circle.fill");
        connect(stop, &QAction::triggered, this, [this] { runCapture(QStringLiteral("recordScreen")); });
    }
    menu.addSection(text("Capture"));
    for (const CaptureRow& row : kCaptureRows) {
        QAction* capture = addRow(menu, text(shortcut_action::englishTitle(row.action)), row.symbol);
        showChord(capture, chord(row.action));
        const QString raw = QString::fromUtf8(shortcut_action::rawValue(row.action).data());
        connect(capture, &QAction::triggered, this, [this, raw] { runCapture(raw); });
    }
    QAction* open = addRow(menu, text("Open Screenshot\u2026"), "folder");
    connect(open, &QAction::triggered, this, [this] { openScreenshot(); });
    if (steps) {
        QAction* step = addRow(menu, steps->menuTitle(), "list.number");
        connect(step, &QAction::triggered, this, [this] {
            if (steps)
                steps->toggle();
        });
    }
    if (pinCount() > 0) {
        QAction* pins = addRow(menu, text("Close Pinned Screenshots"), "pin.slash");
        connect(pins, &QAction::triggered, this, [this] { closeAllPins(); });
    }
    menu.addSeparator();

    menu.addSection(text("Menu Bar"));
    QAction* manager = addRow(menu, preferences_.menuBarManagerEnabled() ? text("Stop Hiding Menu Bar Items")
                                                                         : text("Hide Menu Bar Items\u2026"),
                              "menubar.rectangle");
    connect(manager, &QAction::triggered, this, &StatusItemController::toggleMenuBarManager);
    QAction* search = addRow(menu, text("Search Menu Bar") + QStringLiteral("\u2026"), "magnifyingglass");
    showChord(search, chord(ShortcutAction::searchMenuBar));
    connect(search, &QAction::triggered, this, [this] { openMenuBarSearch(); });
    QAction* monitor = addRow(menu, preferences_.monitorEnabled() ? text("Hide System Monitor")
                                                                  : text("Show System Monitor"),
                              "gauge.with.dots.needle.33percent");
    connect(monitor, &QAction::triggered, this, [this] { preferences_.setMonitorEnabled(!preferences_.monitorEnabled()); });
    menu.addSeparator();

    QAction* clear = addRow(menu, text("Clear History\u2026"));
    connect(clear, &QAction::triggered, this, &StatusItemController::clearHistory);
    QAction* settings = addRow(menu, text("Settings\u2026"));
    showChord(settings, chordText(desktop::modifier::command, desktop::keycode::comma, ",", localization_));
    connect(settings, &QAction::triggered, this, [this] { openSettings(); });
    QAction* welcome = addRow(menu, text("Welcome & Permissions\u2026"), "hand.wave");
    connect(welcome, &QAction::triggered, this, [this] { openWelcome(); });
    QAction* feedback = addRow(menu, text("Send Feedback\u2026"), "bubble.left.and.text.bubble.right");
    connect(feedback, &QAction::triggered, this, &StatusItemController::showFeedback);
    QAction* about = addRow(menu, text("About Quillmere"));
    connect(about, &QAction::triggered, this, [this] { openAbout(); });
    menu.addSeparator();
    QAction* quit = addRow(menu, text("Quit Quillmere"));
    showChord(quit, chordText(desktop::modifier::command, desktop::keycode::q, "q", localization_));
    connect(quit, &QAction::triggered, this, [] { QCoreApplication::quit(); });
}

void StatusItemController::addRecentClips(QMenu& menu)
{
    const QFont font = menu.font();
    for (const ClipItem& clip : clipboard_.store().items(ClipFilter::all, "", 5)) {
        const QString title = clipTitle(clip);
        const QString fitted = fitTitle(title, recentTitleWidth, font);
        // Indented one level under the history row.
        QAction* row = menu.addAction(QStringLiteral("    ") + literal(fitted));
        row->setData(QVariant::fromValue<qint64>(clip.id));
        if (fitted != title)
            row->setToolTip(title.left(kTooltipCharacters));
        const std::int64_t id = clip.id;
        connect(row, &QAction::triggered, this, [this, id] { copyRecent(id); });
    }
    menu.setToolTipsVisible(true);
}

void StatusItemController::copyRecent(std::int64_t id)
{
    if (const auto clip = clipboard_.store().item(id))
        clipboard_.copyToPasteboard(*clip, false);
}

void StatusItemController::runCapture(const QString& rawValue)
{
    const auto action = shortcut_action::fromRawValue(rawValue.toStdString());
    if (!action)
        return;
    // After the menu has closed.
    QTimer::singleShot(captureDelayMilliseconds, this, [self = QPointer(this), action = *action] {
        if (self)
            self->capture(action);
    });
}

void StatusItemController::toggleMenuBarManager()
{
    const bool wasOn = preferences_.menuBarManagerEnabled();
    preferences_.setMenuBarManagerEnabled(!wasOn);
    if (wasOn)
        return;
    Alert alert;
    alert.messageText = text("Hiding menu bar items");
    alert.informativeText = QString::fromUtf8(kManagerExplanation);
    desktop::Workspace::shared().activateSelf();
    alert.runModal();
}

void StatusItemController::clearHistory()
{
    Alert alert;
    alert.messageText = text("Clear clipboard history?");
    alert.informativeText = text("Everything Quillmere recorded is removed from this Mac. Pinned items stay unless "
                                 "you choose to remove them too.");
    alert.addButton(text("Clear"));
    alert.addButton(text("Cancel"));
    alert.showsSuppressionButton = true;
    alert.suppressionTitle = text("Also remove pinned items");
    desktop::Workspace::shared().activateSelf();
    if (alert.runModal() != Alert::firstButtonReturn)
        return;
    clipboard_.clearHistory(alert.suppressionChecked());
}

void StatusItemController::showFeedback()
{
    if (!feedbackWindow_)
        feedbackWindow_ = std::make_unique<FeedbackWindow>();
    feedbackWindow_->show();
}

} // namespace quillmere
