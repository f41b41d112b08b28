#include "app/settings/ClipboardSettings.h"

#include "app/base/Preferences.h"
#include "app/base/ShortcutText.h"
#include "app/settings/AppRulesList.h"
#include "app/settings/ConfigPacks.h"
#include "app/settings/MCPSettings.h"
#include "app/settings/SettingsBindings.h"
#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsForm.h"
#include "app/settings/SnippetList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace quillmere {

using SettingsBindings::bindChoice;
using SettingsBindings::bindToggle;
using SettingsBindings::labelledRow;

namespace {

// The slider runs in steps of 0.2 s from 0.8 s to 4.0 s.
constexpr double kPeekStep = 0.2;
constexpr int kPeekLeast = 4;
constexpr int kPeekMost = 20;
constexpr int kPeekSliderWidth = 160;

} // namespace

const std::vector<ClipboardSettings::Retention>& ClipboardSettings::retentionChoices(const SettingsContext& context)
{
    static const std::vector<Retention> choices{
        {7, QStringLiteral("1 week")},
        {30, QStringLiteral("1 month")},
        {90, QStringLiteral("3 months")},
        {365, QStringLiteral("1 year")},
        {0, context.text("Forever")},
    };
    return choices;
}

QString ClipboardSettings::secondsText(double seconds)
{
    return QString::asprintf("%.1f s", seconds);
}

ClipboardSettings::ClipboardSettings(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    SettingsForm* form = SettingsForm::filling(this);
    Preferences& prefs = context.preferences;

    FormSection* history = form->addSection(context.text("History"));
    style_ = new QComboBox;
    for (const auto style : Preferences::allHistoryStyles)
        style_->addItem(context.text(style == Preferences::HistoryStyle::shelf ? "Shelf at the top of the screen"
                                                                               : "List window"),
            static_cast<int>(style));
    history->addWidget(labelledRow(history, context.text("⌥C opens"), {style_}));
    SettingsBindings::showChoice(style_, static_cast<int>(prefs.historyStyle()));
    connect(style_, &QComboBox::activated, this, [this](int row) {
        context_.preferences.setHistoryStyle(static_cast<Preferences::HistoryStyle>(style_->itemData(row).toInt()));
    });
    connect(&prefs, &Preferences::historyStyleChanged, style_,
        [this](Preferences::HistoryStyle style) { SettingsBindings::showChoice(style_, static_cast<int>(style)); });
    bindToggle(history->addToggle(context.text("Open the shelf when the pointer rests on the notch"),
                   context.text("Rest the pointer at the top middle of the screen; it closes again when the pointer "
                                "leaves, unless you used it")),
        prefs, &Preferences::openShelfOnHover, &Preferences::setOpenShelfOnHover, &Preferences::openShelfOnHoverChanged);
    bindToggle(history->addToggle(context.text("Peek out of the notch when something is copied")), prefs,
        &Preferences::peekOnCopy, &Preferences::setPeekOnCopy, &Preferences::peekOnCopyChanged);
    peekSlider_ = new QSlider(Qt::Horizontal);
    peekSlider_->setRange(kPeekLeast, kPeekMost);
    peekSlider_->setFixedWidth(kPeekSliderWidth);
    peekValue_ = new QLabel;
    QFont digits = peekValue_->font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    peekValue_->setFont(digits);
    FormText::setTone(peekValue_, FormTone::secondary);
    peekRow_ = labelledRow(history, context.text("Peek for"), {peekSlider_, peekValue_});
    history->addWidget(peekRow_);
    auto showSeconds = [this](double seconds) {
        const QSignalBlocker quiet(peekSlider_);
        peekSlider_->setValue(static_cast<int>(std::lround(seconds / kPeekStep)));
        peekValue_->setText(secondsText(seconds));
    };
    showSeconds(prefs.peekSeconds());
    connect(peekSlider_, &QSlider::valueChanged, this,
        [this](int steps) { context_.preferences.setPeekSeconds(std::round(steps * kPeekStep * 10) / 10); });
    connect(&prefs, &Preferences::peekSecondsChanged, this, showSeconds);
    connect(&prefs, &Preferences::peekOnCopyChanged, this, &ClipboardSettings::showPeek);
    showPeek(prefs.peekOnCopy());

    FormSection* record = form->addSection(context.text("Record"));
    bindToggle(record->addToggle(context.text("Text")), prefs, &Preferences::recordText, &Preferences::setRecordText,
        &Preferences::recordTextChanged);
    bindToggle(record->addToggle(context.text("Links")), prefs, &Preferences::recordLinks, &Preferences::setRecordLinks,
        &Preferences::recordLinksChanged);
    bindToggle(record->addToggle(context.text("Remove tracking from copied links (utm_, fbclid…)"),
                   context.text("The clean link goes on the clipboard, so it is what you paste")),
        prefs, &Preferences::cleanLinksOnCopy, &Preferences::setCleanLinksOnCopy, &Preferences::cleanLinksOnCopyChanged);
    bindToggle(record->addToggle(context.text("Images and screenshots")), prefs, &Preferences::recordImages,
        &Preferences::setRecordImages, &Preferences::recordImagesChanged);
    bindToggle(record->addToggle(context.text("Files copied in Finder (paths only)")), prefs, &Preferences::recordFiles,
        &Preferences::setRecordFiles, &Preferences::recordFilesChanged);
    bindToggle(record->addToggle(context.text("Pause recording")), prefs, &Preferences::paused, &Preferences::setPaused,
        &Preferences::pausedChanged);

    FormSection* keep = form->addSection(context.text("Keep"));
    retention_ = new QComboBox;
    for (const Retention& choice : retentionChoices(context))
        retention_->addItem(choice.title, choice.days);
    keep->addWidget(labelledRow(keep, context.text("Keep items for"), {retention_}));
    bindChoice(retention_, prefs, &Preferences::retentionDays, &Preferences::setRetentionDays,
        &Preferences::retentionDaysChanged);
    count_ = new QComboBox;
    for (const int count : countChoices)
        count_->addItem(context.text("%d items", count), count);
    keep->addWidget(labelledRow(keep, context.text("Keep at most"), {count_}));
    bindChoice(count_, prefs, &Preferences::maxItems, &Preferences::setMaxItems, &Preferences::maxItemsChanged);
    keep->addCaption(context.text("Pinned items are always kept. Verification codes are cleared after 10 minutes. "
                                  "Everything stays on this Mac."));

    FormSection* appsSection = form->addSection(context.text("Apps"));
    apps_ = new AppRulesList(context, appsSection);
    appsSection->addWidget(apps_);

    FormSection* stack = form->addSection(context.text("Paste stack"));
    stackNote_ = stack->addCaption(QString());
    QFont callout = stackNote_->font();
    // The callout size: a step above the captions.
    callout.setPointSizeF(callout.pointSizeF() + 1);
    stackNote_->setFont(callout);
    showStackNote();
    connect(&context.packs, &ConfigPacks::changed, this, &ClipboardSettings::showStackNote);
    bindToggle(stack->addToggle(context.text("Paste the last copied first")), prefs, &Preferences::pasteStackReversed,
        &Preferences::setPasteStackReversed, &Preferences::pasteStackReversedChanged);

    mcp_ = new MCPSettings(context);
    form->addPart(mcp_);

    FormSection* snippetSection = form->addSection(context.text("Snippets"));
    bindToggle(snippetSection->addToggle(context.text("Expand snippets as I type (needs Accessibility)")), prefs,
        &Preferences::snippetsEnabled, &Preferences::setSnippetsEnabled, &Preferences::snippetsEnabledChanged);
    snippetSection->addCaption(context.text("Type an abbreviation anywhere and it becomes the text. Use {date}, {time}, "
                                            "{date:yyyy-MM-dd}, {clipboard} and {cursor}. Nothing is expanded in "
                                            "password fields."));
    snippets_ = new SnippetList(context, snippetSection);
    snippetSection->addWidget(snippets_);
}

void ClipboardSettings::showEvent(QShowEvent* event)
{
    // Hot keys live in the defaults, which nothing announces: read again.
    showStackNote();
    QWidget::showEvent(event);
}

void ClipboardSettings::showPeek(bool on)
{
    peekRow_->setVisible(on);
}

void ClipboardSettings::showStackNote()
{
    const QString chord =
        chordText(context_.defaults, ShortcutAction::pasteStack, context_.text("The menu"), context_.localization);
    stackNote_->setText(context_.text("%@ starts it: copy several things, then each ⌘V pastes the next.", chord));
}

} // namespace quillmere
