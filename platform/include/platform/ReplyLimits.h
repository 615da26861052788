#pragma once

#include <QtGlobal>

class QNetworkReply;

namespace platform {

class TimerService;

// Bounds on one network reply, enforced while it arrives: a reply whose body grows (or is announced) past
// `maxBytes`, or that is still running `deadlineMs` after it started, is aborted. An aborted reply is a
// failed request to whoever reads it.
struct ReplyLimits {
    static constexpr qint64 kDefaultDeadlineMs = 60'000;

    qint64 maxBytes = -1;  // no bound when negative (for a reply that is drained as it arrives)
    qint64 deadlineMs = kDefaultDeadlineMs;
    // The deadline's clock, on the reply's thread; a Qt timer when null.
    TimerService* timers = nullptr;
};

enum class ReplyCut { None, TooLarge, PastDeadline };

void limitReply(QNetworkReply* reply, const ReplyLimits& limits);
// Bounds what the network thread reads ahead of the reader to `bytes`, whatever the reply's transfer coding.
// Use it instead of QNetworkReply::setReadBufferSize, right after the request is made and before the event
// loop runs again.
void setReplyReadBuffer(QNetworkReply* reply, qint64 bytes);
// Why limitReply aborted the reply, if it did.
[[nodiscard]] ReplyCut replyCut(const QNetworkReply* reply);

}  // namespace platform
