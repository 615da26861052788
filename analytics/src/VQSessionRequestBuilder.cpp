/*
 * Builds the upload of one session from its stored record and events. The builder checks that the
 * record exists and is done, gathers the events, joins the usable bodies into one JSON array and
 * adds the address, time limits and headers. Refusals come back as library errors with code 99,
 * which the caller can tell apart from failures of the transfer itself. Reads and deletes go
 * through the caller's unit of work, so they belong to the same transaction as the caller's status
 * change.
 */
#include "VQSessionRequest.h"

#include "TallyvaneLog.h"

#include "VQAnalyticsConfig.h"
#include "VQAnalyticsDataAccess.h"
#include "VQRuntime.h"
#include "VQStaticAnalyticsInfo.h"
#include "tallyvane/Tallyvane.h"

#include <QJsonDocument>

namespace {

// Arrays, bare values and empty text fail the test as well as malformed JSON; only an object may
// become an element of the uploaded array.
bool isJsonObject(const QString& body)
{
    const QByteArray bytes = body.toUtf8();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

}  // namespace

VQUploadError tallyvaneError(int code, const QString& message)
{
    return VQUploadError{QString::fromLatin1(TallyvaneErrorDomain), code, message};
}

// Names match regardless of case, as HTTP header names do, and the first match wins. An absent
// header and an empty one both give an empty result.
QByteArray VQSessionRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Elements are inserted as they are, without parsing or escaping, so each must already be valid
// JSON. No elements give "[]".
QByteArray toJsonArrayString(const QList<QByteArray>& elements)
{
    // Two brackets plus one comma fewer than there are elements: for elements of 3 and 4 bytes, 2
    // + 1 + 7 = 10. Reserving that lets the appends run without reallocating.
    qsizetype size = 2 + (elements.isEmpty() ? 0 : elements.size() - 1);
    for (const QByteArray& element : elements)
        size += element.size();
    QByteArray out;
    out.reserve(size);
    out += '[';
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0)
            out += ',';
        out += elements[i];
    }
    out += ']';
    return out;
}

// Leaves eventIds empty; the builder fills it in afterwards, because the ids cannot be recovered
// from the body.
VQSessionRequest initSessionRequest(const QByteArray& body, const QString& session, const QString& url)
{
    VQSessionRequest request;
    request.session = session;
    request.url = QUrl(url);
    request.body = body;
    request.timeoutMs = VQAnalyticsConfig::sharedConfig().requestTimeoutMs();
    request.deadlineMs = VQAnalyticsConfig::sharedConfig().requestDeadlineMs();
    // Session "s1" on device "d1" gives the cookie "sid=s1;uid=d1;". Passing both values in one
    // arg call keeps a "%2" inside the session text from being replaced. The date is taken when
    // the request is prepared, not when it is sent.
    request.headers = {
        {"Cookie", QStringLiteral("sid=%1;uid=%2;").arg(session, VQStaticAnalyticsInfo::deviceUniqueId()).toUtf8()},
        {"VQ-Send-Date", QByteArray::number(VQRuntime::nowMilliseconds())},
        {"VQ-Version", "4.0.0"},
    };
    return request;
}

std::optional<VQSessionRequest> VQSessionRequestBuilder::buildRequestForSession(const QString& session,
                                                                                VQUnitOfWork& context,
                                                                                std::optional<VQUploadError>* error)
{
    if (session.isEmpty())
        TV_WARN(QStringLiteral("session should not be nil"));
    auto& db = VQAnalyticsDBManager::sharedManager();
    // Lets every refusal below set the error and return in one statement; a caller that passes no
    // error pointer just gets the empty result.
    auto fail = [&](const QString& message) -> std::optional<VQSessionRequest> {
        if (error)
            *error = tallyvaneError(99, message);
        return std::nullopt;
    };

    const QList<VQSSID> records = db.ssidDataAccess().ssidWithName(session, context);
    if (records.isEmpty())
        return fail(QStringLiteral("Was not able to create request for session %1 because have no such session in db")
                        .arg(session));
    // Only a done session may go out. An active one can still gain events, and a sending one
    // already belongs to another upload.
    switch (records.first().status) {
    case VQSessionStatusActive:
        return fail(QStringLiteral("Was not able to create request for session %1 because of active yet").arg(session));
    case VQSessionStatusSending:
        return fail(
            QStringLiteral("Was not able to create request for session %1 because of sending already").arg(session));
    case VQSessionStatusDone:
        break;
    default:
        return fail(QStringLiteral("Was not able to create request for session %1 because session has unknown status")
                        .arg(session));
    }

    const QList<VQEvent> events = db.eventDataAccess().eventsForSSIDString(session, context);
    if (events.isEmpty()) {
        db.ssidDataAccess().deleteSSID(session, context);
        return fail(QStringLiteral("Have no events to send for such ssid %1, session got deleted").arg(session));
    }
    QList<QByteArray> bodies;
    bodies.reserve(events.size());
    QList<qint64> ids;
    ids.reserve(events.size());
    // The id is kept before the body is checked, so an unusable event is deleted after the upload
    // instead of coming back in each later request. If no body is usable, the request still goes
    // out with "[]" and all the ids.
    for (const VQEvent& event : events) {
        ids.append(event.objectId);
        if (isJsonObject(event.body))
            bodies.append(event.body.toUtf8());
        else
            tallyvane::log::line(
                QStringLiteral("Tallyvane: an event of session %1 is not a JSON object and is left out").arg(session));
    }
    const QString url = VQAnalyticsConfig::sharedConfig().url();
    VQSessionRequest request = initSessionRequest(toJsonArrayString(bodies), session, url);
    request.eventIds = ids;
    return request;
}
