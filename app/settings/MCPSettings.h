#pragma once

#include "app/settings/McpTexts.h"
#include "app/settings/SettingsForm.h"

#include <QString>

class QCheckBox;
class QPushButton;
class QToolButton;

namespace quillmere {

class Bundle;
struct SettingsContext;

// "MCP": whether local AI clients may read the history through the
// bundle's quillmere-mcp, and ready-made texts that register that server
// with them, each copied with one click. The switch is a defaults key the
// server reads at every call; nothing else passes between them.
class MCPSettings : public FormSection {
    Q_OBJECT

public:
    MCPSettings(const SettingsContext& context, QWidget* parent = nullptr);

    // The server program inside the running bundle.
    static std::string serverPath();
    // The server program inside a bundle.
    static std::string serverPath(const Bundle& bundle);

    const McpTexts& texts() const { return texts_; }
    QCheckBox* enabledSwitch() const { return enabled_; }
    QPushButton* promptButton() const { return prompt_; }
    QToolButton* disclosure() const { return disclosure_; }
    // The three clients' Copy buttons, in order.
    const std::vector<QPushButton*>& copyButtons() const { return copies_; }
    // The setup prompt in the interface language.
    QString setupPrompt() const;

    // Puts one item on the general pasteboard: the text and the app's
    // marker, so the history does not record it.
    static void copy(const QString& text);

private:
    QWidget* clientRow(const QString& title, const std::string& text);

    const SettingsContext& context_;
    McpTexts texts_;
    QCheckBox* enabled_;
    QPushButton* prompt_;
    QToolButton* disclosure_;
    QWidget* clients_;
    std::vector<QPushButton*> copies_;
};

} // namespace quillmere
