#include "app/shelf/ShelfActions.h"
#include "app/shelf/ShelfCarousel.h"
#include "tests/app/shelf/ShelfFixture.h"
#include "tests/support/LiveX.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ShelfFixture;

// The other process's window: writes what each drop brought, one line per
// drop: its formats, then the text or the first URL's file name.
class DropWindow final : public QWidget {
public:
    explicit DropWindow(QString log) : log_(std::move(log)) { setAcceptDrops(true); }
    int drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        const QMimeData* data = event->mimeData();
        QStringList formats = data->formats();
        formats.sort();
        QString line = formats.join(',') + '|' + data->text();
        if (!data->urls().isEmpty())
            line += '|' + data->urls().front().fileName();
        line += '|' + QString::number(int(event->dropAction()));
        QFile file(log_);
        file.open(QIODevice::Append);
        file.write((line + '\n').toUtf8());
        ++drops;
        event->acceptProposedAction();
    }

private:
    QString log_;
};

TEST(LiveShelfDropTarget, Receives)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    const QString log = qEnvironmentVariable("QUILLMERE_DROP_LOG");
    if (log.isEmpty())
        GTEST_SKIP() << "started by the drag test only";
    DropWindow window(log);
    window.setGeometry(1100, 300, 240, 200);
    window.show();
    QFile(log + ".ready").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.drops >= 2; }, 60000));
}

class LiveShelfDragChild : public ::testing::Test, protected ShelfFixture {};

TEST_F(LiveShelfDragChild, CardsDropIntoAnotherProcess)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    if (!qEnvironmentVariable("QUILLMERE_DROP_LOG").isEmpty())
        GTEST_SKIP();
    picture(QSize(64, 48), QColor(10, 200, 90));
    add(ClipKind::text, "dragged words");
    load();
    const std::vector<std::string> before = texts(model);

    ShelfActions actions(model, state);
    state.geometry.screenWidth = 1080;
    ShelfCarousel row(actions, *shell.localization);
    row.setGeometry(0, 0, 1000, 232);
    row.show();
    state.setExpanded(true);
    state.setContentVisible(true);
    row.finishAnimations();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));

    const QString log = QDir(folder.path().c_str()).filePath("drops.txt");
    QProcess target;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUILLMERE_DROP_LOG", log);
    target.setProcessEnvironment(environment);
    target.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=LiveShelfDropTarget.*"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log + ".ready"); }, 20000));
    QTest::qWait(500);

    const auto dragFrom = [&](const QRectF& card) {
        const QPoint start = row.mapToGlobal(card.center().toPoint());
        QProcess pointer;
        pointer.start("xdotool", {"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown", "1",
                                  "sleep", "0.3", "mousemove", QString::number(start.x() + 40), QString::number(start.y() + 10),
                                  "sleep", "0.3", "mousemove", "1200", "380", "sleep", "0.5", "mousemove", "1210", "390",
                                  "sleep", "0.5", "mouseup", "1"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return pointer.state() == QProcess::NotRunning; }, 15000));
        QTest::qWait(500);
    };
    dragFrom(row.cardRect(model.items()[0].id)); // the text
    dragFrom(row.cardRect(model.items()[1].id)); // the picture
    ASSERT_TRUE(QTest::qWaitFor([&] { return target.state() == QProcess::NotRunning; }, 20000))
        << target.readAll().toStdString();

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("text/plain")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("|dragged words|")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("image/png")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("text/uri-list")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(".png|")) << lines[1].toStdString();
    EXPECT_TRUE(lines[0].endsWith("|1") && lines[1].endsWith("|1")); // a copy, never a move
    model.reload(true);
    EXPECT_EQ(texts(model), before);
}

TEST(LiveShelfDrag, UnderXvfb)
{
    if (::quillmere::testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is missing (scripts/setup.sh installs it)";
    const ::quillmere::testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const auto child = ::quillmere::testing::runLiveChild(server, "LiveShelfDragChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere
