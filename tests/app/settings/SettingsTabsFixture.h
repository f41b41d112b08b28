#pragma once

#include "app/settings/SettingsContext.h"
#include "platform/desktop/sim/SimLoginItems.h"
#include "tests/app/settings/SettingsFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace quillmere::testing {

// The settings fixture with the context the tabs are made over, and ways to
// find their controls by the text they show.
struct SettingsTabsFixture : SettingsFixture {
    int reopens = 0;
    SettingsContext context{prefs, *shell.localization, shell.defaults, *center, *packs, [this] { ++reopens; }};

    SettingsTabsFixture() { desktop::SimLoginItems::shared().reset(); }

    static QCheckBox* toggle(QWidget* tab, const QString& title)
    {
        for (QCheckBox* box : tab->findChildren<QCheckBox*>())
            if (box->text() == title)
                return box;
        ADD_FAILURE() << "no toggle " << title.toStdString();
        return nullptr;
    }

    // The picker a row of that title holds: the one the title labels.
    static QComboBox* picker(QWidget* tab, const QString& title)
    {
        for (QLabel* label : tab->findChildren<QLabel*>())
            if (auto* box = qobject_cast<QComboBox*>(label->buddy()); box && label->text() == title)
                return box;
        ADD_FAILURE() << "no picker " << title.toStdString();
        return nullptr;
    }

    // What assistive tools read for a control: its name, and the texts of
    // the labels it is labelled by.
    struct Reading {
        QString name;
        QStringList labelledBy;
    };
    static Reading reading(QWidget* control)
    {
        Reading read;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        if (!accessible)
            return read;
        read.name = accessible->text(QAccessible::Name);
        for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
            read.labelledBy << label->text(QAccessible::Name);
        return read;
    }

    static bool hasText(QWidget* tab, const QString& text)
    {
        for (QLabel* label : tab->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }

    // Picks the row showing `title`, as the user does.
    static void choose(QComboBox* box, const QString& title)
    {
        const int row = box->findText(title);
        ASSERT_GE(row, 0) << title.toStdString();
        box->setCurrentIndex(row);
        emit box->activated(row);
    }

    // The stored value, as another program reads the domain file.
    std::optional<PropertyValue> stored(const char* key) const { return shell.reader().object(key); }
};

} // namespace quillmere::testing
