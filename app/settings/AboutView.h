#pragma once

#include <QLocale>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace quillmere {

class Bundle;
class Localization;

// Who the app is: icon, name, version, what it does, its web site by
// language, and the open-source work it ships. It fills the About tab and
// the About window alike, centred in whatever room it gets.
class AboutView : public QWidget {
    Q_OBJECT

public:
    explicit AboutView(Localization& localization, QWidget* parent = nullptr);

    // The site's Chinese page for any Chinese locale, else its root page.
    static QUrl website(const QLocale& locale);
    // "<short version> (<build>)"; "dev" and "0" stand in for what the
    // bundle's information lacks or holds as no text.
    static QString version(const Bundle& bundle);
    // The locale of an interface language code; the system's for "".
    static QLocale localeOf(const std::string& language);

    QUrl shownWebsite() const { return site_; }

private:
    void build();

    Localization& localization_;
    QWidget* content_ = nullptr;
    QUrl site_;
};

} // namespace quillmere
