#pragma once

#include <QFrame>
#include <QScrollArea>
#include <QString>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace quillmere {

// How a text of a form reads.
enum class FormTone {
    primary,   // the text colour
    secondary, // dimmed: notes, counts, values
    warning,   // orange: what needs the user's attention
};

// One titled group of rows of a form.
class FormSection : public QWidget {
    Q_OBJECT

public:
    // No header for an empty title.
    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    QLabel* header() const { return header_; }

    void addWidget(QWidget* widget);
    // A help tag shows while the pointer rests on it, when given.
    QCheckBox* addToggle(const QString& title, const QString& help = {});
    // A small wrapping text in the caption font.
    QLabel* addCaption(const QString& text, FormTone tone = FormTone::secondary);
    // A caption led by a system symbol; answers the text's label.
    QLabel* addSymbolCaption(const char* symbol, const QString& text, FormTone tone);
    // A title beside a control that it labels (see FormText::label).
    QLabel* addRow(const QString& title, QWidget* control);
    // A help tag: the text shown when the pointer rests on the widget.
    static void setHelp(QWidget* widget, const QString& text);

private:
    QLabel* header_;
    QVBoxLayout* rows_;
};

// A grouped form: titled sections of rows on a page that scrolls when it
// is taller than its window.
class SettingsForm : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsForm(QWidget* parent = nullptr);
    // A form that fills the whole of a page.
    static SettingsForm* filling(QWidget* page);

    FormSection* addSection(const QString& title = {});
    // A part made elsewhere (a section, or a group of them), placed at the
    // end; the form takes it.
    void addPart(QWidget* part);
    // A text on the page itself, between sections.
    QLabel* addText(const QString& text, FormTone tone = FormTone::secondary);
    // Removes every section and text, for a form drawn again from its model.
    void clear();

private:
    QWidget* page_;
    QVBoxLayout* sections_;
};

namespace FormText {

// Colours the label's text by tone; it follows the appearance.
void setTone(QLabel* label, FormTone tone);
// The caption font: smaller than the body.
void useCaptionFont(QWidget* widget);
// Weight of a title.
void setWeight(QWidget* widget, int weight);
// Makes `title` the label of `control` for assistive tools (a labelled-by
// relation): the control keeps its own name, so a value or a button's title
// is read as it shows. Only a button without words of its own, such as a
// bare switch, is named after the title.
void label(QLabel* title, QWidget* control);

} // namespace FormText
} // namespace quillmere
