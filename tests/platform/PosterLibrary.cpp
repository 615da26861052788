#include <platform/NotificationCenter.h>

extern "C" __attribute__((visibility("default"))) void wmTestPosterPost(const char* name)
{
    platform::NotificationCenter::defaultCenter().post(
        QString::fromUtf8(name), {{QVariant(true), QVariant(QStringLiteral("from the library"))}});
}
