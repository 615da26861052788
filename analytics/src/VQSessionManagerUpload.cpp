#include "tallyvane/VQSessionManager.h"

#include "tallyvane/VQUploadError.h"

// Uploads come with the upload client; until then a closed session stays done in the store.
void VQSessionManager::sendSession(const QString&, std::function<void(const std::optional<VQUploadError>&)>)
{
}

void VQSessionManager::startSendAllInactiveSessions()
{
}
