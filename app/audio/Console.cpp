/*
 * Converts the text to UTF-8 and appends the newline before one write.
 */
#include "audio/Console.h"

#include <cstdio>

namespace wm {

void consoleLine(const QString& text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

}  // namespace wm
