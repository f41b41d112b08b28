#include "app/welcome/WelcomeView.h"

#include "app/base/AppLanguage.h"
#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/base/ShortcutText.h"
#include "app/kit/PermissionHelp.h"
#include "app/kit/SectionBox.h"
#include "app/welcome/LoginItem.h"
#include "app/welcome/TileHeading.h"
#include "app/welcome/WelcomeModel.h"
#include "platform/desktop/SymbolImages.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace quillmere {

namespace {

constexpr int kWidth = 620;
constexpr int kHeight = 700;

struct TileText {
    ShortcutAction action;
    const char* symbol;
    const char* title;
    const char* description;
};

constexpr TileText kTiles[] = {
    {ShortcutAction::clipboardHistory, "doc.on.clipboard", "Clipboard history",
     "Everything you copy, searchable. \u23CE pastes it."},
    {ShortcutAction::captureArea, "rectangle.dashed", "Screenshots",
     "Drag an area; mark it up, redact, add a background."},
    {ShortcutAction::recordScreen, "record.circle", "Record the screen",
     "A movie or a GIF of an area, a window or the screen."},
    {ShortcutAction::captureText, "text.viewfinder", "Copy text from anywhere",
     "Drag over any text on screen; its words are copied."},
};

struct PermissionText {
    const char* title;
    const char* text;
};

constexpr PermissionText kPermissions[] = {
    {"Screen Recording", "For every screenshot and recording."},
    {"Accessibility", "Optional: to paste for you, expand snippets and open menu bar items."},
};

constexpr const char* kExtras[] = {
    "Hide menu bar items behind an arrow",
    "Show CPU, memory and network in the menu bar",
    "Open at login",
};

constexpr const char* kSections[] = {"What it does", "Permissions", "Extras, if you like"};

QColor secondaryColor(const QWidget* widget)
{
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(0.6);
    return color;
}

QColor green() { return QColor(52, 168, 83); }

// Sizes are in screen points, one to a logical pixel.
double pointSize(const QWidget* widget, double points)
{
    return points * 72.0 / widget->logicalDpiY();
}

QFont font(const QWidget* widget, double points, QFont::Weight weight = QFont::Normal)
{
    QFont f = widget->font();
    f.setPointSizeF(pointSize(widget, points));
    f.setWeight(weight);
    return f;
}

QLabel* label(QWidget* parent, double points, QFont::Weight weight = QFont::Normal, bool secondary = false)
{
    auto* text = new QLabel(parent);
    text->setFont(font(parent, points, weight));
    if (secondary) {
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, secondaryColor(parent));
        text->setPalette(palette);
    }
    return text;
}

// The greeting's violet wash, fading to clear at the bottom.
class Header : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient wash(0, 0, 0, height());
        wash.setColorAt(0, QColor::fromRgbF(0.48f, 0.30f, 1.0f, 0.22f));
        wash.setColorAt(1, QColor::fromRgbF(0.48f, 0.30f, 1.0f, 0.0f));
        painter.fillRect(rect(), wash);
    }
};

QLabel* symbolLabel(QWidget* parent, const char* name, double points, const QColor& color)
{
    auto* symbol = new QLabel(parent);
    symbol->setPixmap(desktop::symbolPixmap(name, points, color, parent->devicePixelRatioF()));
    return symbol;
}

} // namespace

QString welcomeShortcutText(const UserDefaults& defaults, ShortcutAction action, Localization& localization)
{
    return chordText(defaults, action, {}, localization);
}

WelcomeView::WelcomeView(WelcomeModel& model, Preferences& preferences, Localization& localization,
                         UserDefaults& defaults, Actions actions, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , preferences_(preferences)
    , localization_(localization)
    , defaults_(defaults)
    , actions_(std::move(actions))
{
    setFixedSize(kWidth, kHeight);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(makeHeader());

    auto* sections = new QVBoxLayout;
    sections->setContentsMargins(28, 6, 28, 0);
    sections->setSpacing(18);
    QLabel* title = nullptr;
    sections->addWidget(makeSection(title, makeTiles()));
    sections->addWidget(makeSection(title, makePermissions()));
    sections->addWidget(makeSection(title, makeExtras()));
    root->addLayout(sections);
    root->addStretch(1);
    root->addSpacing(12);
    root->addWidget(makeBottomRow());

    connect(&model_, &WelcomeModel::changed, this, &WelcomeView::render);
    connect(&preferences_, &Preferences::menuBarManagerEnabledChanged, this, &WelcomeView::render);
    connect(&preferences_, &Preferences::monitorEnabledChanged, this, &WelcomeView::render);
    retranslate();
    render();
}

QWidget* WelcomeView::makeHeader()
{
    auto* header = new Header(this);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 28, 0, 18);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignHCenter);

    auto* icon = new QLabel(header);
    icon->setPixmap(QIcon(QStringLiteral(":/app/AppIcon.svg")).pixmap(84, 84));
    auto* shadow = new QGraphicsDropShadowEffect(icon);
    shadow->setColor(QColor::fromRgbF(0.36f, 0.20f, 0.90f, 0.45f));
    shadow->setBlurRadius(36);
    shadow->setOffset(0, 8);
    icon->setGraphicsEffect(shadow);
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    greeting_ = label(header, 24, QFont::Bold);
    layout->addWidget(greeting_, 0, Qt::AlignHCenter);
    tagline_ = label(header, 13, QFont::Normal, true);
    layout->addWidget(tagline_, 0, Qt::AlignHCenter);
    return header;
}

QWidget* WelcomeView::makeSection(QLabel*& title, QWidget* content)
{
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    title = label(section, 10.5, QFont::DemiBold, true);
    QFont spaced = title->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    title->setFont(spaced);
    sectionTitles_.push_back(title);
    layout->addWidget(title);
    layout->addWidget(content);
    return section;
}

QWidget* WelcomeView::makeTiles()
{
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(10);
    int index = 0;
    for (const TileText& text : kTiles) {
        auto* card = new SectionBox(grid);
        card->setMinimumHeight(66);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        auto* symbol = symbolLabel(card, text.symbol, 18, palette().color(QPalette::Highlight));
        symbol->setFixedWidth(24);
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        Tile tile{text.action, label(card, 12.5, QFont::DemiBold), label(card, 11, QFont::Normal, true),
                  label(card, 11, QFont::Normal, true)};
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(pointSize(card, 11));
        tile.shortcut->setFont(mono);
        tile.description->setWordWrap(true);
        column->addWidget(new TileHeading(tile.title, tile.shortcut, card));
        column->addWidget(tile.description);
        column->addStretch(1);
        row->addLayout(column, 1);
        tiles_.push_back(tile);
        layout->addWidget(card, index / 2, index % 2);
        ++index;
    }
    return grid;
}

QWidget* WelcomeView::makePermissions()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const std::function<bool()> allow[] = {[this] { return model_.allowScreenRecording(); },
                                           [this] { return model_.allowAccessibility(); }};
    for (int i = 0; i < 2; ++i) {
        auto* card = new SectionBox(box);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        PermissionRow permission{new QLabel(card), label(card, 12.5, QFont::DemiBold),
                                 label(card, 11, QFont::Normal, true), label(card, 11.5, QFont::Medium),
                                 new QPushButton(card)};
        QPalette palette = permission.allowed->palette();
        palette.setColor(QPalette::WindowText, green());
        permission.allowed->setPalette(palette);
        permission.text->setWordWrap(true);
        row->addWidget(permission.symbol);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(permission.title);
        texts->addWidget(permission.text);
        row->addLayout(texts, 1);
        row->addWidget(permission.allowed);
        row->addWidget(permission.allow);
        // Nothing here can grant a missing permission: the button says why.
        connect(permission.allow, &QPushButton::clicked, this, [this, ask = allow[i], button = permission.allow] {
            if (!ask())
                permission_help::explain(button, localization_);
        });
        permissions_.push_back(permission);
        layout->addWidget(card);
    }

    reopenHint_ = new QWidget(box);
    auto* hint = new QHBoxLayout(reopenHint_);
    hint->setContentsMargins(10, 0, 10, 0);
    hint->setSpacing(8);
    hint->addWidget(symbolLabel(reopenHint_, "arrow.clockwise.circle", 16, QColor(255, 149, 0)));
    reopenText_ = label(reopenHint_, 11, QFont::Normal, true);
    reopenText_->setWordWrap(true);
    hint->addWidget(reopenText_, 1);
    reopenButton_ = new QPushButton(reopenHint_);
    connect(reopenButton_, &QPushButton::clicked, this, [this] {
        if (actions_.reopen)
            actions_.reopen();
    });
    hint->addWidget(reopenButton_);
    layout->addWidget(reopenHint_);
    return box;
}

QWidget* WelcomeView::makeExtras()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        auto* title = label(box, 12.5);
        auto* toggle = new QCheckBox(box);
        row->addWidget(title);
        row->addStretch(1);
        row->addWidget(toggle);
        extraTitles_.push_back(title);
        extras_.push_back(toggle);
        layout->addLayout(row);
    }
    // Bound to the state, not to clicks: assistive tools toggle a switch
    // without clicking it. render() sets the states with signals blocked.
    connect(extras_[0], &QCheckBox::toggled, this, [this](bool on) { preferences_.setMenuBarManagerEnabled(on); });
    connect(extras_[1], &QCheckBox::toggled, this, [this](bool on) { preferences_.setMonitorEnabled(on); });
    connect(extras_[2], &QCheckBox::toggled, this, [this](bool on) {
        LoginItem::set(on);
        render();
    });
    return box;
}

QWidget* WelcomeView::makeBottomRow()
{
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(28, 0, 28, 22);
    language_ = new QToolButton(bottom);
    language_->setAutoRaise(true);
    language_->setPopupMode(QToolButton::InstantPopup);
    language_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    language_->setIcon(desktop::systemSymbol("globe"));
    auto* menu = new QMenu(language_);
    for (AppLanguage::Case value : AppLanguage::allCases) {
        const AppLanguage language(value);
        QAction* choice = menu->addAction(language.title());
        connect(choice, &QAction::triggered, this,
                [this, language] { AppLanguage::setChosen(preferences_, language); });
    }
    language_->setMenu(menu);
    row->addWidget(language_);
    footnote_ = label(bottom, 11, QFont::Normal, true);
    footnote_->setWordWrap(true);
    row->addWidget(footnote_, 1);
    start_ = new QPushButton(bottom);
    start_->setDefault(true);
    start_->setAutoDefault(true);
    start_->setMinimumHeight(30);
    connect(start_, &QPushButton::clicked, this, [this] {
        if (actions_.done)
            actions_.done();
    });
    row->addWidget(start_);
    return bottom;
}

void WelcomeView::retranslate()
{
    greeting_->setText(localized("Welcome to Quillmere"));
    tagline_->setText(localized("Screenshots, your clipboard and the menu bar, one keystroke away."));
    for (std::size_t i = 0; i < sectionTitles_.size(); ++i)
        sectionTitles_[i]->setText(localized(kSections[i]).toUpper());
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i].title->setText(localized(kTiles[i].title));
        tiles_[i].description->setText(localized(kTiles[i].description));
    }
    for (std::size_t i = 0; i < permissions_.size(); ++i) {
        permissions_[i].title->setText(localized(kPermissions[i].title));
        permissions_[i].text->setText(localized(kPermissions[i].text));
        permissions_[i].allowed->setText(localized("Allowed"));
        permissions_[i].allow->setText(localized("Allow\u2026"));
        permissions_[i].allow->setAccessibleName(localized(kPermissions[i].title) + QStringLiteral(": ") + localized("Allow\u2026"));
    }
    reopenText_->setText(localized("Already turned on? macOS applies it after Quillmere reopens."));
    reopenButton_->setText(localized("Reopen Quillmere"));
    for (std::size_t i = 0; i < extras_.size(); ++i) {
        extraTitles_[i]->setText(localized(kExtras[i]));
        // The switch's own label stays hidden; it names the switch.
        extras_[i]->setAccessibleName(localized(kExtras[i]));
    }
    language_->setText(AppLanguage::showing(preferences_, localization_).title());
    language_->setToolTip(localized("Language"));
    language_->setAccessibleName(localized("Language"));
    footnote_->setText(localized("Everything stays on this Mac. Quillmere lives in the menu bar."));
    start_->setText(localized("Start Using Quillmere"));
    render();
    fitHeight();
}

void WelcomeView::fitHeight()
{
    // The window keeps its size unless a language needs more lines than it
    // holds; then it grows rather than letting lines cover each other.
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth)
                                                     : layout()->totalSizeHint().height();
    setFixedSize(kWidth, std::max(kHeight, needed));
}

QString WelcomeView::localized(std::string_view key) const
{
    return localizedString(localization_, key, {});
}

void WelcomeView::render()
{
    renderPermission(permissions_[0], model_.screen());
    renderPermission(permissions_[1], model_.accessibility());
    reopenHint_->setVisible(model_.suggestReopen());
    for (Tile& tile : tiles_)
        tile.shortcut->setText(welcomeShortcutText(defaults_, tile.action, localization_));
    const std::array<bool, 3> states{preferences_.menuBarManagerEnabled(), preferences_.monitorEnabled(),
                                     LoginItem::enabled()};
    for (std::size_t i = 0; i < extras_.size(); ++i) {
        const QSignalBlocker quiet(extras_[i]);
        extras_[i]->setChecked(states[i]);
    }
}

void WelcomeView::renderPermission(PermissionRow& row, bool granted)
{
    row.symbol->setPixmap(desktop::symbolPixmap(granted ? "checkmark.circle.fill" : "circle.dashed", 18,
                                                granted ? green() : secondaryColor(this), devicePixelRatioF()));
    row.allowed->setVisible(granted);
    row.allow->setVisible(!granted);
}

QLabel* WelcomeView::shortcutLabel(ShortcutAction action) const
{
    for (const Tile& tile : tiles_)
        if (tile.action == action)
            return tile.shortcut;
    return nullptr;
}

QAbstractButton* WelcomeView::allowButton(int permission) const
{
    return permissions_.at(static_cast<std::size_t>(permission)).allow;
}

void WelcomeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_.watch();
}

void WelcomeView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    model_.stopWatching();
}

} // namespace quillmere
