#pragma once

#include "core/history/Snippet.h"
#include "core/support/Uuid.h"

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace quillmere {

struct SettingsContext;

// The snippet rows: abbreviation, text and a delete button each, and "Add
// Snippet". Every keystroke stores the list; the rows follow the stored list
// without being made again, so a field keeps its caret while typing.
class SnippetList : public QWidget {
    Q_OBJECT

public:
    SnippetList(const SettingsContext& context, QWidget* parent = nullptr);

    struct Row {
        QWidget* widget = nullptr;
        QLineEdit* abbreviation = nullptr;
        QPlainTextEdit* text = nullptr;
        QPushButton* remove = nullptr;
        // What the row shows, to tell a change from the echo of an edit;
        // nothing before it was first shown.
        std::optional<Snippet> shown;
    };

    // In list order.
    std::vector<Row> rows() const;
    QPushButton* addButton() const { return add_; }
    // Whether the row is drawn in the primary colour.
    static bool looksUsable(const Row& row);

private:
    void follow();
    Row makeRow(const Uuid& id);
    void show(Row& row, const Snippet& snippet);
    void edit(const Uuid& id);
    void remove(const Uuid& id);
    void add();

    const SettingsContext& context_;
    QVBoxLayout* rowsLayout_;
    QPushButton* add_;
    std::vector<Uuid> order_;
    std::map<Uuid, Row> rows_;
};

} // namespace quillmere
