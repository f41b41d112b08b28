#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quillmere::testing {

// A small HTTP/1.1 service on 127.0.0.1 that records every request and
// gives each the same answer, or none at all.
class LoopbackService : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        std::map<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        bool hasHeader(const char* name) const { return headers.count(QByteArray(name).toLower()) > 0; }
        QByteArray header(const char* name) const
        {
            const auto found = headers.find(QByteArray(name).toLower());
            return found == headers.end() ? QByteArray() : found->second;
        }
    };

    struct Answer {
        using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

        Answer() = default;
        Answer(int status, QByteArray body, Headers headers = {})
            : status(status), body(std::move(body)), headers(std::move(headers))
        {
        }
        // Reads the request and never answers.
        static Answer none()
        {
            Answer answer;
            answer.silent = true;
            return answer;
        }

        int status = 201;
        QByteArray body = R"({"ok":true})";
        Headers headers;
        bool silent = false;
    };

    LoopbackService();

    QUrl url(const QString& path = "/api/feedback") const;
    void setAnswer(Answer answer) { answer_ = std::move(answer); }

    std::vector<Request> received;

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    Answer answer_;
};

} // namespace quillmere::testing
