#pragma once

#include "VQSessionRequest.h"

#include <QObject>

class QNetworkAccessManager;
class QThread;

// The library's one QNetworkAccessManager, on a thread of its own. Replies (and the completions) run on
// that thread. Only https, or http to a loopback address, is ever fetched; redirects are not followed.
class VQUploadClient : public QObject {
    Q_OBJECT
public:
    static VQUploadClient& shared();

    void send(const VQSessionRequest& request, std::function<void(const std::optional<VQUploadError>&)> completion);

private:
    VQUploadClient();
    void stopThread();
    void sendOnThread(const VQSessionRequest& request,
                      const std::function<void(const std::optional<VQUploadError>&)>& completion);

    QThread* thread_ = nullptr;
    QNetworkAccessManager* network_ = nullptr;  // created and used on thread_
};
