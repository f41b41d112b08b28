#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace quillmere {

class AppRulesList;
class MCPSettings;
class SnippetList;
struct SettingsContext;

// The "Clipboard" tab: how the history opens, what it records, how long and
// how much it keeps, rules per application, the paste stack, AI access and
// the snippets.
class ClipboardSettings : public QWidget {
    Q_OBJECT

public:
    struct Retention {
        int days;
        QString title;
    };
    // "1 week" … "1 year" as written; "Forever" in the language of its
    // first use.
    static const std::vector<Retention>& retentionChoices(const SettingsContext& context);
    static constexpr int countChoices[] = {500, 1000, 5000, 20000};

    ClipboardSettings(const SettingsContext& context, QWidget* parent = nullptr);

    QComboBox* stylePicker() const { return style_; }
    QWidget* peekRow() const { return peekRow_; }
    QSlider* peekSlider() const { return peekSlider_; }
    QLabel* peekValue() const { return peekValue_; }
    QComboBox* retentionPicker() const { return retention_; }
    QComboBox* countPicker() const { return count_; }
    AppRulesList* apps() const { return apps_; }
    QLabel* stackNote() const { return stackNote_; }
    MCPSettings* mcp() const { return mcp_; }
    SnippetList* snippets() const { return snippets_; }

    // "%.1f s", the same in every language.
    static QString secondsText(double seconds);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPeek(bool on);
    void showStackNote();

    const SettingsContext& context_;
    QComboBox* style_;
    QWidget* peekRow_;
    QSlider* peekSlider_;
    QLabel* peekValue_;
    QComboBox* retention_;
    QComboBox* count_;
    AppRulesList* apps_;
    QLabel* stackNote_;
    MCPSettings* mcp_;
    SnippetList* snippets_;
};

} // namespace quillmere
