#pragma once

// What ffprobe reads from a movie file: the tests' independent check of the
// files the app writes.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace quillmere::testing {

struct ProbedStream {
    QString codec;
    QString profile;
    QString colorSpace;
    QString colorPrimaries;
    QString colorTransfer;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
    int frames = 0; // decoded, not guessed from the header
    double duration = 0;
};

struct ProbedMovie {
    std::optional<ProbedStream> video;
    std::vector<ProbedStream> audio;
    double duration = 0;
};

inline std::optional<ProbedMovie> probeMovie(const std::filesystem::path& file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"), QStringLiteral("-show_streams"),
            QStringLiteral("-show_format"), QStringLiteral("-of"), QStringLiteral("json"),
            QString::fromStdString(file.string())});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    ProbedMovie movie;
    movie.duration = root.value("format").toObject().value("duration").toString().toDouble();
    for (const QJsonValue& value : root.value("streams").toArray()) {
        const QJsonObject s = value.toObject();
        ProbedStream stream;
        stream.codec = s.value("codec_name").toString();
        stream.profile = s.value("profile").toString();
        stream.colorSpace = s.value("color_space").toString();
        stream.colorPrimaries = s.value("color_primaries").toString();
        stream.colorTransfer = s.value("color_transfer").toString();
        stream.width = s.value("width").toInt();
        stream.height = s.value("height").toInt();
        stream.sampleRate = s.value("sample_rate").toString().toInt();
        stream.channels = s.value("channels").toInt();
        stream.frames = s.value("nb_read_frames").toString().toInt();
        stream.duration = s.value("duration").toString().toDouble();
        if (s.value("codec_type").toString() == QLatin1String("video"))
            movie.video = stream;
        else if (s.value("codec_type").toString() == QLatin1String("audio"))
            movie.audio.push_back(stream);
    }
    return movie;
}

// One sound track of a movie decoded by ffmpeg, mixed to one channel at
// 48 kHz; empty when it cannot be decoded.
inline std::vector<float> decodeSound(const std::filesystem::path& file, int track)
{
    QProcess decoder;
    decoder.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), QString::fromStdString(file.string()),
            QStringLiteral("-map"), QStringLiteral("0:a:%1").arg(track), QStringLiteral("-ac"), QStringLiteral("1"),
            QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-f"), QStringLiteral("f32le"),
            QStringLiteral("-")});
    if (!decoder.waitForFinished(60000) || decoder.exitCode() != 0)
        return {};
    const QByteArray bytes = decoder.readAllStandardOutput();
    std::vector<float> samples(static_cast<std::size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

} // namespace quillmere::testing
