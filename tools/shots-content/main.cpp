// shots-content OUT: writes OUT/content/<folder>/{dashboard,doc,long,work,notes}.png,
// the pages the product pictures are staged on, the same bytes every run.
#include "ContentPages.h"
#include "ContentTexts.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <functional>
#include <utility>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: shots-content OUT\n");
        return 2;
    }
    using Page = std::pair<const char*, std::function<QImage(const shotscontent::ContentTexts&)>>;
    const std::vector<Page> pages{{"dashboard", shotscontent::dashboard}, {"doc", shotscontent::document},
                                  {"long", shotscontent::longPage}, {"work", shotscontent::workPage},
                                  {"notes", shotscontent::notes}};
    int failures = 0;
    for (const shotscontent::ContentTexts& texts : shotscontent::allTexts()) {
        const QString folder = QDir(arguments[1]).filePath(QStringLiteral("content/") + texts.folder);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
            ++failures;
            continue;
        }
        for (const auto& [name, draw] : pages) {
            const QString file = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
            QImageWriter writer(file, "png");
            if (!writer.write(draw(texts))) {
                std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
                ++failures;
            } else {
                std::printf("%s\n", qPrintable(file));
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
