// Quillmere: the menu-bar application.
#include "platform/desktop/Session.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    quillmere::desktop::session::chooseQtPlatform();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}
