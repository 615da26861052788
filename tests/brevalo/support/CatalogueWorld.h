/*
 * Serves a small advert catalogue, name look-ups and media from a loopback server, and builds
 * downloader clients that talk to it. The environment given to a client points at this object's
 * clock, random queue, online flag and temporary cache folder, so a test steers the client by
 * changing those members. Requests reach answer(), which works on the server's thread; set up what
 * it reads before a client makes requests. A client must not outlive the world that made it.
 */
#pragma once

#include "AdsDownloader.h"
#include "AdsTestSupport.h"
#include "BrevaloResources.h"
#include "LoopbackHttpServer.h"

#include <platform/TimerService.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <deque>
#include <memory>

namespace adstest {

// A catalogue and look-up service on 127.0.0.1 with two banners (weights 3 and 1) and one video, and a
// client of its own on a virtual clock with a scripted random source.
class CatalogueWorld {
public:
    // Resources are registered before the GIF is opened, as its path lies inside them. The handler
    // is set last, so no request is answered before gifBytes is filled.
    CatalogueWorld()
    {
        brevalo::ensureResources();
        QFile gif(QStringLiteral(":/brevalo/Banners/bannerHarrowin.gif"));
        if (gif.open(QIODevice::ReadOnly))
            gifBytes = gif.readAll();
        server.setHandler([this](const LoopbackHttpServer::Request& request) { return answer(request); });
    }

    // Built on demand because the addresses contain the server's address. The first banner and the
    // video share id 11, so they look up to the same name. One weight is a number and the other
    // the text "1", so a client has to accept both forms.
    QVariantMap catalogue() const
    {
        auto link = [](int id) { return QStringLiteral("https://store.example.com/app/id%1").arg(id); };
        const QVariantMap bannerA{{"market_url", link(11)},
                                  {"img", server.url("/media/banner_a.gif").toString()},
                                  {"weight", 3},
                                  {"imp_stat", server.url("/imp/a").toString()},
                                  {"click_stat", server.url("/click/a").toString()},
                                  {"r", 30}};
        const QVariantMap bannerB{{"market_url", link(22)},
                                  {"img", server.url("/media/banner_b.gif").toString()},
                                  {"weight", QStringLiteral("1")},
                                  {"imp_stat", server.url("/imp/b").toString()},
                                  {"click_stat", server.url("/click/b").toString()}};
        const QVariantMap video{
            {"market_url", link(11)},
            {"img", server.url("/media/end_a.png").toString()},
            {"weight", 1},
            {"imp_stat", server.url("/imp/v").toString()},
            {"click_stat", server.url("/click/v").toString()},
            {"videos", QVariantList{QVariantMap{{"video_url", server.url("/media/clip_a.mp4").toString()}}}}};
        return {{"banners", QVariantList{bannerA, bannerB}}, {"video", QVariantList{video}}};
    }

    // The order of the checks matters: the last line answers any target not matched before it with
    // status 200, and this includes the impression and click addresses. Only targets starting with
    // "/missing" get a 404.
    LoopbackHttpServer::Reply answer(const LoopbackHttpServer::Request& request)
    {
        if (request.target == "/mac/5")
            return catalogueReply ? *catalogueReply
                                  : LoopbackHttpServer::Reply::ok(QJsonDocument::fromVariant(catalogue()).toJson());
        if (request.target.startsWith("/lookup?id=")) {
            // "/lookup?id=" is 11 characters long, so "/lookup?id=22" leaves "22".
            const QByteArray id = request.target.mid(11);
            const QByteArray name = id == "11" ? "Example App - Free Edition" : "Second  One";
            return LoopbackHttpServer::Reply::ok("{\"resultCount\":1,\"results\":[{\"trackName\":\"" + name + "\"}]}");
        }
        if (request.target.startsWith("/missing"))
            return LoopbackHttpServer::Reply::withStatus(404, "<html>not here</html>");
        return LoopbackHttpServer::Reply::ok(mediaFor(request.target), "application/octet-stream");
    }

    // What the server sends for a media path: a real animated GIF for ".gif", the start of an MP4 file
    // for ".mp4", a few bytes otherwise.
    [[nodiscard]] QByteArray mediaFor(const QByteArray& target) const
    {
        if (target.endsWith(".mp4"))
            return mp4Start() + "media bytes of " + target;
        return target.endsWith(".gif") ? gifBytes : "media bytes of " + target;
    }

    // An "ftyp" box of 24 bytes and the head of an "mdat" box.
    [[nodiscard]] static QByteArray mp4Start()
    {
        // The length is passed because the text holds zero bytes, at which a plain C string would
        // end. Size 0x18 is 24: 4 for the size, 4 for the type and 16 of brands; the 8-byte mdat
        // header makes 32. The literal is split after \x18 because the "f" of "ftyp" would
        // otherwise be read as another hex digit.
        return QByteArray("\0\0\0\x18"
                          "ftypisom"
                          "\0\0\x02\0"
                          "isommp41"
                          "\0\0\0\x08"
                          "mdat",
                          32);
    }

    // The callbacks capture this object, so they see later changes to randoms and online. The
    // cache folder and addresses are copied as they stand now.
    brevalo::AdsDownloader::Environment environment()
    {
        brevalo::AdsDownloader::Environment env;
        env.timers = &clock;
        // Values come out in the order they were queued. An empty queue gives 0, so a test needs
        // to script just the draws it cares about.
        env.random = [this] {
            if (randoms.empty())
                return quint32(0);
            const quint32 r = randoms.front();
            randoms.pop_front();
            return r;
        };
        env.isOnline = [this] { return online; };
        env.deviceId = [] { return QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"); };
        env.cacheFolder = cacheDir.path();
        env.catalogueBaseUrl = server.url("/").toString();
        env.lookupBaseUrl = server.url("/").toString();
        return env;
    }

    // Clients from one world share its cache folder and clock, so a second one can stand for a
    // restart of the program.
    std::unique_ptr<brevalo::AdsDownloader> makeClient()
    {
        return std::make_unique<brevalo::AdsDownloader>(environment());
    }

    // Counts by prefix: "/media/" covers all media files, "/imp/a" one banner's impressions.
    [[nodiscard]] int countRequests(const QByteArray& prefix) const
    {
        int n = 0;
        for (const auto& request : server.requests())
            n += request.target.startsWith(prefix) ? 1 : 0;
        return n;
    }

    platform::VirtualTimerService clock;
    std::deque<quint32> randoms;
    bool online = true;
    QTemporaryDir cacheDir;
    // When set, this replaces the built-in catalogue for every catalogue request until it is
    // reset.
    std::optional<LoopbackHttpServer::Reply> catalogueReply;
    QByteArray gifBytes;
    // Last, so that it stops answering before the members its handler reads go away.
    LoopbackHttpServer server;
};

}  // namespace adstest
