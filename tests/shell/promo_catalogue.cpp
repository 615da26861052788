// A promo catalogue on 127.0.0.1 for the program under Xvfb: one banner with the picture in BANNER_FILE, one
// video entry, store-name look-ups, and beacons. Prints its port on the first line of its output, then
// writes each request's target to LOG_FILE as it arrives; it runs until it is stopped. With FAULT
// "catalogue-500" every catalogue request gets status 500; with "gif-video" the video is the banner's GIF;
// with "--no-banners" the catalogue lists no banner, so that the house banners show. With "--video=FILE" the
// video is that file (none is served without it), and with "--end-picture=FILE" the video's end picture
// is that file instead of the banner's picture.
// usage: promo_catalogue BANNER_FILE LOG_FILE [FAULT] [--video=FILE] [--end-picture=FILE]
#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QMutex>
#include <QVariantMap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QFile banner(QString::fromLocal8Bit(argv[1]));
    if (!banner.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bannerBytes = banner.readAll();
    QFile log(QString::fromLocal8Bit(argv[2]));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return 2;
    QMutex logMutex;
    QByteArray fault;
    QByteArray videoBytes;
    QByteArray endPictureBytes = bannerBytes;
    for (int i = 3; i < argc; ++i) {
        const QByteArray option(argv[i]);
        QByteArray* fileBytes = option.startsWith("--video=")         ? &videoBytes
                                : option.startsWith("--end-picture=") ? &endPictureBytes
                                                                      : nullptr;
        if (!fileBytes) {
            fault = option;
            continue;
        }
        QFile file(QString::fromLocal8Bit(option.mid(option.indexOf('=') + 1)));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        *fileBytes = file.readAll();
    }
    const bool noBanners = fault == "--no-banners";

    LoopbackHttpServer server;
    const auto at = [&server](const char* path) { return server.url(QString::fromLatin1(path)).toString(); };
    const QVariantMap bannerEntry{{"market_url", "https://store.example.com/app/id11"},
                                  {"img", at("/media/banner.gif")},
                                  {"weight", 1},
                                  {"imp_stat", at("/imp/banner")},
                                  {"click_stat", at("/click/banner")},
                                  {"r", 30}};
    const QVariantMap videoEntry{{"market_url", "https://store.example.com/app/id11"},
                                 {"img", at("/media/end.gif")},
                                 {"weight", 1},
                                 {"imp_stat", at("/imp/video")},
                                 {"click_stat", at("/click/video")},
                                 {"videos", QVariantList{QVariantMap{{"video_url", at("/media/clip.mp4")}}}}};
    const QByteArray catalogue =
        QJsonDocument::fromVariant(QVariantMap{{"banners", noBanners ? QVariantList() : QVariantList{bannerEntry}},
                                               {"video", QVariantList{videoEntry}}})
            .toJson(QJsonDocument::Compact);

    server.setHandler([&](const LoopbackHttpServer::Request& request) {
        {
            QMutexLocker lock(&logMutex);
            log.write(request.method + ' ' + request.target + '\n');
            log.flush();
        }
        const QByteArray& target = request.target;
        if (target == "/mac/5")
            return fault == "catalogue-500" ? LoopbackHttpServer::Reply::withStatus(500)
                                            : LoopbackHttpServer::Reply::ok(catalogue);
        if (target == "/media/clip.mp4" && fault == "gif-video")
            return LoopbackHttpServer::Reply::ok(bannerBytes, "video/mp4");
        if (target == "/media/clip.mp4" && !videoBytes.isEmpty())
            return LoopbackHttpServer::Reply::ok(videoBytes, "video/mp4");
        if (target.startsWith("/lookup?id="))
            return LoopbackHttpServer::Reply::ok(R"({"resultCount":1,"results":[{"trackName":"Loopback App"}]})");
        if (target == "/media/banner.gif")
            return LoopbackHttpServer::Reply::ok(bannerBytes, "image/gif");
        if (target == "/media/end.gif")
            return LoopbackHttpServer::Reply::ok(endPictureBytes, "image/gif");
        if (target.startsWith("/imp/") || target.startsWith("/click/"))
            return LoopbackHttpServer::Reply::ok();
        return LoopbackHttpServer::Reply::withStatus(404);
    });
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
