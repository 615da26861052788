/*
 * Compares domain as well as code, because transport failures carry code numbers of their own that
 * could coincide.
 */
#include "VQUploadError.h"

#include "tallyvane/Tallyvane.h"

bool VQUploadError::isLibraryError(int libraryCode) const
{
    return code == libraryCode && domain == QLatin1String(TallyvaneErrorDomain);
}

QString VQUploadError::description() const
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(domain).arg(code).arg(message);
}
