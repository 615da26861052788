/*
 * Maps download URLs to file names and paths in the cache folder. filePathForUrl takes its name
 * from fileNameForUrl, then checks the joined path again before returning it.
 */
#include "CacheFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace brevalo {

namespace {

bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,200}$"));
    return plain.match(name).hasMatch() && !name.startsWith(u'.') && name != QLatin1String(CacheFolder::kSavedAdsName);
}

// Keeps a short plain extension so that a hashed picture or video still says what it is.
QString plainExtension(const QString& name)
{
    static const QRegularExpression ext(QStringLiteral("\\.([A-Za-z0-9]{1,8})$"));
    const QRegularExpressionMatch match = ext.match(name);
    return match.hasMatch() ? u'.' + match.captured(1).toLower() : QString();
}

}  // namespace

QString CacheFolder::path()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(folder);
    return folder;
}

QString CacheFolder::fileNameForUrl(const QUrl& url)
{
    // The encoded form keeps an escaped slash as "%2F", and since "%" is not a plain character
    // such a name is hashed.
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    const QString last = encodedPath.section(u'/', -1);
    if (isPlainName(last))
        return last;
    // The whole URL is hashed, query included, so two queries give different names. For example,
    // "my%20clip.MP4" becomes "media-", 40 hex digits and ".mp4".
    const QByteArray digest = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("media-") + QString::fromLatin1(digest.left(40)) + plainExtension(last);
}

QString CacheFolder::filePathForUrl(const QString& folder, const QUrl& url)
{
    const QString name = fileNameForUrl(url);
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString full = QDir::cleanPath(base + u'/' + name);
    // Compares the cleaned path's parent and last component, so a name that changed folder during
    // cleaning is refused.
    if (QFileInfo(full).absolutePath() != base || QFileInfo(full).fileName() != name)
        return {};
    return full;
}

}  // namespace brevalo
