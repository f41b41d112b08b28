#include "app/settings/MCPSettings.h"

#include "app/settings/SettingsContext.h"
#include "core/history/ClipRules.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr const char* kEnabledKey = "mcp.enabled";

} // namespace

std::string MCPSettings::serverPath()
{
    return serverPath(Bundle::main());
}

std::string MCPSettings::serverPath(const Bundle& bundle)
{
    return (bundle.bundlePath() / "Contents/MacOS/quillmere-mcp").string();
}

MCPSettings::MCPSettings(const SettingsContext& context, QWidget* parent)
    : FormSection(QStringLiteral("MCP"), parent)
    , context_(context)
    , texts_(serverPath())
{
    enabled_ = addToggle(context.text("Allow AI to read Quillmere (MCP)"));
    enabled_->setChecked(context.defaults.boolForKey(kEnabledKey));
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        // The server reads the file at each call: store and settle it now.
        context_.defaults.setBool(kEnabledKey, on);
        context_.defaults.synchronize();
    });
    addCaption(context.text("Local clients can read clipboard history, screenshots, and snippets. They may send "
                            "results to their AI providers. Sensitive content filters can miss details."));

    prompt_ = new QPushButton(context.text("Copy setup prompt"), this);
    connect(prompt_, &QPushButton::clicked, this, [this] { copy(setupPrompt()); });
    auto* promptRow = new QHBoxLayout;
    promptRow->setContentsMargins(0, 0, 0, 0);
    promptRow->addWidget(prompt_);
    promptRow->addStretch();
    auto* promptBox = new QWidget(this);
    promptBox->setLayout(promptRow);
    addWidget(promptBox);

    disclosure_ = new QToolButton(this);
    disclosure_->setText(context.text("Copy configuration"));
    disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    disclosure_->setArrowType(Qt::RightArrow);
    disclosure_->setCheckable(true);
    disclosure_->setAutoRaise(true);
    addWidget(disclosure_);

    clients_ = new QWidget(this);
    auto* clientsLayout = new QVBoxLayout(clients_);
    clientsLayout->setContentsMargins(16, 0, 0, 0);
    clientsLayout->setSpacing(8);
    clientsLayout->addWidget(clientRow(QStringLiteral("Claude Desktop / Cursor"), texts_.desktopJson()));
    clientsLayout->addWidget(clientRow(QStringLiteral("Claude Code"), texts_.claudeCommand()));
    clientsLayout->addWidget(clientRow(QStringLiteral("Codex"), texts_.codexToml()));
    clients_->setVisible(false);
    addWidget(clients_);
    connect(disclosure_, &QToolButton::toggled, this, [this](bool open) {
        disclosure_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        clients_->setVisible(open);
    });
}

QString MCPSettings::setupPrompt() const
{
    return context_.text("Please add Quillmere’s local MCP server to your configuration using the command %@ with no "
                         "arguments.",
        texts_.quoted);
}

QWidget* MCPSettings::clientRow(const QString& title, const std::string& text)
{
    auto* row = new QWidget(clients_);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout;
    auto* name = new QLabel(title, row);
    FormText::setWeight(name, QFont::DemiBold);
    top->addWidget(name);
    top->addStretch();
    auto* copyButton = new QPushButton(desktop::systemSymbol("doc.on.doc"), context_.text("Copy"), row);
    copyButton->setAccessibleName(context_.text("Copy") + QStringLiteral(" ") + title);
    const QString configuration = QString::fromStdString(text);
    connect(copyButton, &QPushButton::clicked, this, [configuration] { copy(configuration); });
    copies_.push_back(copyButton);
    top->addWidget(copyButton);
    layout->addLayout(top);

    auto* body = new QLabel(configuration, row);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(9.5);
    body->setFont(mono);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(body);
    return row;
}

void MCPSettings::copy(const QString& text)
{
    desktop::PasteboardItem item;
    item.setString(desktop::pasteboardType::string, text.toStdString());
    item.setData(std::string(ClipRules::selfCopyType), QByteArray());
    auto& pasteboard = desktop::Pasteboard::general();
    pasteboard.clearContents();
    pasteboard.writeItems({item});
}

} // namespace quillmere
