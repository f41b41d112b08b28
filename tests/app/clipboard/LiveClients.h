#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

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

} // namespace quillmere::testing::live
