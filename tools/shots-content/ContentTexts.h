#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

// The words on the sample pages, one set per picture language.
namespace shotscontent {

struct Detail {
    QString label;
    // Written exactly so, in Latin digits: a private detail a reader finds.
    QString value;
};

struct ContentTexts {
    QString folder;
    // The first face holds the language's own letters.
    QStringList families;
    QString caption;

    QString dashboardTitle;
    QStringList tiles;
    QStringList tileValues;
    QString chartTitle;
    QStringList months;
    QString callout;
    QStringList sideItems;

    QString docTitle;
    QString docGreeting;
    std::vector<Detail> details;
    QString docClosing;

    QString longTitle;
    QStringList longHeadings;
    QString longParagraph;

    QString workTitle;
    QStringList columns;
    QStringList cards;
};

// en-US, zh-Hans, ja and de-DE, in that order.
const std::vector<ContentTexts>& allTexts();

} // namespace shotscontent
