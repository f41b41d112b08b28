#include "app/settings/SnippetList.h"

#include "app/base/Preferences.h"
#include "app/settings/SettingsContext.h"
#include "platform/desktop/SymbolImages.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

namespace {

constexpr int kAbbreviationWidth = 76;
constexpr int kMostTextLines = 4;
constexpr const char* kUsable = "usable";

QFont monospaced()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(QFont().pointSizeF());
    return font;
}

// The text field grows with its lines, from one up to four.
void fitHeight(QPlainTextEdit* field)
{
    const int wanted = field->document()->lineCount();
    const int lines = std::clamp(wanted, 1, kMostTextLines);
    const int lineHeight = field->fontMetrics().lineSpacing();
    const QMargins margins = field->contentsMargins();
    const int frame = margins.top() + margins.bottom() + 2 * static_cast<int>(field->document()->documentMargin()) + 2;
    field->setFixedHeight(lines * lineHeight + frame);
    // Past four lines the field scrolls.
    field->setVerticalScrollBarPolicy(wanted > kMostTextLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void setDimmed(QWidget* widget, bool dimmed)
{
    QPalette palette = widget->palette();
    const QColor primary = QPalette().color(QPalette::Text);
    const QColor secondary = QPalette().color(QPalette::PlaceholderText);
    palette.setColor(QPalette::Text, dimmed ? secondary : primary);
    palette.setColor(QPalette::WindowText, dimmed ? secondary : QPalette().color(QPalette::WindowText));
    widget->setPalette(palette);
}

} // namespace

SnippetList::SnippetList(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , rowsLayout_(new QVBoxLayout)
    , add_(new QPushButton(context.text("Add Snippet"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(6);
    layout->addLayout(rowsLayout_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(add_, &QPushButton::clicked, this, &SnippetList::add);
    // The signal comes before the list is stored: follow it on the next turn.
    connect(&context.preferences, &Preferences::snippetsChanged, this, &SnippetList::follow, Qt::QueuedConnection);
    follow();
}

std::vector<SnippetList::Row> SnippetList::rows() const
{
    std::vector<Row> ordered;
    for (const Uuid& id : order_)
        ordered.push_back(rows_.at(id));
    return ordered;
}

bool SnippetList::looksUsable(const Row& row)
{
    return row.widget->property(kUsable).toBool();
}

void SnippetList::follow()
{
    const auto& snippets = context_.preferences.snippets();
    std::vector<Uuid> order;
    order.reserve(snippets.size());
    for (const Snippet& snippet : snippets)
        order.push_back(snippet.id);
    // Rows of snippets that are gone go; the others stay as they are.
    if (order != order_) {
        for (auto it = rows_.begin(); it != rows_.end();) {
            if (std::find(order.begin(), order.end(), it->first) == order.end()) {
                it->second.widget->deleteLater();
                it = rows_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (std::size_t index = 0; index < snippets.size(); ++index) {
        const Snippet& snippet = snippets[index];
        auto found = rows_.find(snippet.id);
        if (found == rows_.end())
            found = rows_.emplace(snippet.id, makeRow(snippet.id)).first;
        show(found->second, snippet);
    }
    if (order != order_) {
        for (std::size_t index = 0; index < order.size(); ++index) {
            QWidget* widget = rows_.at(order[index]).widget;
            if (rowsLayout_->itemAt(static_cast<int>(index)) == nullptr
                || rowsLayout_->itemAt(static_cast<int>(index))->widget() != widget) {
                rowsLayout_->removeWidget(widget);
                rowsLayout_->insertWidget(static_cast<int>(index), widget);
            }
        }
    }
    order_ = std::move(order);
}

SnippetList::Row SnippetList::makeRow(const Uuid& id)
{
    Row row;
    row.widget = new QWidget(this);
    auto* layout = new QHBoxLayout(row.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* caption = new QLabel(context_.text("Abbreviation"), row.widget);
    caption->setFont(monospaced());
    caption->setAccessibleName(QString());
    caption->setAccessibleDescription(QString());
    caption->setFocusPolicy(Qt::NoFocus);
    row.abbreviation = new QLineEdit(row.widget);
    row.abbreviation->setFont(monospaced());
    row.abbreviation->setFixedWidth(kAbbreviationWidth);
    row.abbreviation->setAccessibleName(context_.text("Abbreviation"));
    row.text = new QPlainTextEdit(row.widget);
    row.text->setAccessibleName(context_.text("Text"));
    row.text->setTabChangesFocus(true);
    row.text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row.remove = new QPushButton(desktop::systemSymbol("minus.circle"), QString(), row.widget);
    row.remove->setFlat(true);
    row.remove->setToolTip(context_.text("Delete"));
    row.remove->setAccessibleName(context_.text("Delete"));

    layout->addWidget(caption, 0, Qt::AlignTop | Qt::AlignVCenter);
    layout->addWidget(row.abbreviation, 0, Qt::AlignTop);
    layout->addWidget(row.text, 1, Qt::AlignTop);
    layout->addWidget(row.remove, 0, Qt::AlignTop);

    connect(row.abbreviation, &QLineEdit::textEdited, this, [this, id] { edit(id); });
    connect(row.text, &QPlainTextEdit::textChanged, this, [this, id, field = row.text] {
        fitHeight(field);
        if (!field->property("showing").toBool())
            edit(id);
    });
    connect(row.remove, &QPushButton::clicked, this, [this, id] { remove(id); });
    return row;
}

void SnippetList::show(Row& row, const Snippet& snippet)
{
    // Every keystroke passes every row: an unchanged one costs a comparison.
    const bool fresh = !row.shown;
    if (!fresh && *row.shown == snippet)
        return;
    const QString abbreviation = QString::fromStdString(snippet.abbreviation);
    if (row.abbreviation->text() != abbreviation) {
        const QSignalBlocker quiet(row.abbreviation);
        row.abbreviation->setText(abbreviation);
    }
    const QString text = QString::fromStdString(snippet.text);
    if (fresh || row.text->toPlainText() != text) {
        row.text->setProperty("showing", true);
        row.text->setPlainText(text);
        row.text->setProperty("showing", false);
        fitHeight(row.text);
    }
    const bool usable = snippet.isUsable();
    if (fresh || row.shown->isUsable() != usable) {
        row.widget->setProperty(kUsable, usable);
        setDimmed(row.abbreviation, !usable);
        setDimmed(row.text, !usable);
    }
    row.shown = snippet;
}

void SnippetList::edit(const Uuid& id)
{
    const auto found = rows_.find(id);
    if (found == rows_.end())
        return;
    auto snippets = context_.preferences.snippets();
    for (Snippet& snippet : snippets) {
        if (snippet.id != id)
            continue;
        snippet.abbreviation = found->second.abbreviation->text().toStdString();
        snippet.text = found->second.text->toPlainText().toStdString();
    }
    context_.preferences.setSnippets(snippets);
}

void SnippetList::remove(const Uuid& id)
{
    auto snippets = context_.preferences.snippets();
    std::erase_if(snippets, [&](const Snippet& snippet) { return snippet.id == id; });
    context_.preferences.setSnippets(snippets);
}

void SnippetList::add()
{
    auto snippets = context_.preferences.snippets();
    snippets.push_back(Snippet{Uuid::random(), ";", ""});
    context_.preferences.setSnippets(snippets);
}

} // namespace quillmere
