#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

TEST(LoopbackHttpServer, RecordsRequestsAndSendsScriptedReplies)
{
    LoopbackHttpServer server;
    server.enqueue(LoopbackHttpServer::Reply::withStatus(500, "broken"));
    server.setHandler(
        [](const LoopbackHttpServer::Request& r) { return LoopbackHttpServer::Reply::ok("echo:" + r.body); });

    QNetworkAccessManager nam;
    auto post = [&](const QByteArray& body) {
        QNetworkRequest request(server.url("/stat/4?x=1"));
        request.setRawHeader("VQ-Version", "4.0.0");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = nam.post(request, body);
        QSignalSpy done(reply, &QNetworkReply::finished);
        EXPECT_TRUE(done.wait(5000));
        reply->deleteLater();
        return std::make_pair(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll());
    };
    EXPECT_EQ(post("[1]"), (std::make_pair(500, QByteArray("broken"))));
    EXPECT_EQ(post("[2]"), (std::make_pair(200, QByteArray("echo:[2]"))));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/stat/4?x=1");
    EXPECT_EQ(requests[0].header("VQ-Version"), "4.0.0");
    EXPECT_EQ(requests[1].body, "[2]");
}
