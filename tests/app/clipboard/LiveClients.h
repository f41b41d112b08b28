#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstdio>
#include <optional>

// X clients the live clipboard tests drive: xdotool types, xclip plays the
// other applications copying, and a text field of a second copy of the
// test program (LiveTypingPeer.TextField) takes what is typed or pasted.
namespace quillmere::testing::live {

inline constexpr const char* peerFlag = "QUILLMERE_TYPING_PEER";

// Runs an X client to its end while this app goes on serving its clipboard
// and handling the keys its tap holds.
inline bool run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
                QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return false;
    process.write(input);
    process.closeWriteChannel();
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline bool xdotool(const QStringList& arguments)
{
    return run("xdotool", arguments);
}

inline bool xclipCopies(const QByteArray& text)
{
    return run("xclip", {"-selection", "clipboard", "-i"}, text);
}

inline std::optional<QByteArray> clipboardText()
{
    QByteArray text;
    if (!run("xclip", {"-selection", "clipboard", "-o"}, {}, &text))
        return std::nullopt;
    return text;
}

// The peer's side: shows a text field with the keyboard where asked (else
// where the window manager puts it) and reports its text and caret on each
// change and every press on it, until the test that started it ends it.
inline void serveTextField(const QString& title, std::optional<QRect> geometry = std::nullopt)
{
    QLineEdit field;
    field.setWindowTitle(title);
    if (geometry)
        field.setGeometry(*geometry);
    else
        field.resize(600, 40);
    const auto report = [&field] {
        std::printf("FIELD %d %s\n", field.cursorPosition(), field.text().toUtf8().toBase64().constData());
        std::fflush(stdout);
    };
    QObject::connect(&field, &QLineEdit::textChanged, report);
    QObject::connect(&field, &QLineEdit::cursorPositionChanged, report);
    struct Presses : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress) {
                std::printf("CLICKS %d\n", ++count);
                std::fflush(stdout);
            }
            return false;
        }
    } presses;
    field.installEventFilter(&presses);
    field.show();
    field.activateWindow();
    field.setFocus();
    QTest::qWaitForWindowActive(&field);
    std::printf("READY\n");
    std::fflush(stdout);
    QTest::qWaitFor([] { return false; }, 120000);
}

// The other client's text field, started and followed: its text and caret
// as it last reported them.
class TextFieldPeer {
public:
    // The peer is the test of this program with that name.
    explicit TextFieldPeer(QString test = "LiveTypingPeer.TextField") : test_(std::move(test)) {}
    ~TextFieldPeer()
    {
        process_.kill();
        process_.waitForFinished(3000);
    }

    // True once the field shows with the keyboard.
    bool start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(peerFlag, "1");
        environment.remove("QUILLMERE_LIVE_CHILD");
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test_});
        return process_.waitForStarted(5000) && QTest::qWaitFor([&] { return read(), ready_; }, 10000);
    }

    void read()
    {
        while (process_.canReadLine()) {
            const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
            if (words.value(0) == "READY")
                ready_ = true;
            if (words.value(0) == "CLICKS" && words.size() == 2)
                clicks_ = words[1].toInt();
            if (words.value(0) == "FIELD" && words.size() >= 2) {
                caret_ = words[1].toInt();
                text_ = words.size() > 2 ? QString::fromUtf8(QByteArray::fromBase64(words[2])) : QString();
            }
        }
    }

    const QString& text() const { return text_; }
    int caret() const { return caret_; }
    // Presses the field took, for peers that report them.
    int clicks() const { return clicks_; }

private:
    QString test_;
    QProcess process_;
    bool ready_ = false;
    QString text_;
    int caret_ = 0;
    int clicks_ = 0;
};

} // namespace quillmere::testing::live
