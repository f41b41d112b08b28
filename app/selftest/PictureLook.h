#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

#include <string>
#include <vector>

class QWidget;

// How the self-test's pictures of windows look the same on every machine:
// two fixed appearances, the interface language's typeface, and a check
// that every text drawn has its glyphs.
namespace quillmere::SelfTest {

enum class Appearance { light, dark };

// "light" or "dark".
const char* label(Appearance appearance);

// Fusion's own light palette, or a dark one of fixed colours.
QPalette palette(Appearance appearance);

// The code of the language the interface shows ("en" when nothing else).
std::string shownLanguage();

// While it lives, windows are drawn in the Fusion style, in the typeface
// of the interface language (Chinese and Japanese faces first for their
// languages) and in the appearance last used; the application's style, font
// and palette come back afterwards. Make it before the views, which copy
// the font they find.
class PictureLook {
public:
    PictureLook();
    ~PictureLook();
    PictureLook(const PictureLook&) = delete;
    PictureLook& operator=(const PictureLook&) = delete;

    // The appearance of the whole application, as a desktop switches it:
    // what reads no window's palette (symbol images) follows it too.
    void use(Appearance appearance) const;
    // Puts a window that is never shown on the primary screen in the
    // appearance: palette, filled background, the language's locale.
    void dress(QWidget& window, Appearance appearance) const;

private:
    QFont savedFont_;
    QPalette savedPalette_;
    QString savedStyle_;
};

// The texts a view shows (labels, buttons, menus, fields) and those of them
// with a character its font cannot draw.
struct Glyphs {
    int texts = 0;
    std::vector<std::string> missing;
};
Glyphs glyphs(const QWidget& view);

} // namespace quillmere::SelfTest
