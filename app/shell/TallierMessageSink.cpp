/*
 * Passes each usage message on to Tallier as it comes, through one shared sink.
 */
#include "shell/TallierMessageSink.h"

#include <tallyvane/Tallier.h>

namespace wm {

void TallierMessageSink::sent(const QString& message)
{
    Tallier::sent(message);
}

TallierMessageSink& TallierMessageSink::shared()
{
    static TallierMessageSink sink;
    return sink;
}

}  // namespace wm
