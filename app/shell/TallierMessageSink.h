#pragma once

#include "engine/UsageMessageSink.h"

namespace wm {

// Hands the test engine's usage messages to the analytics facade, which adds the version.
class TallierMessageSink : public UsageMessageSink {
public:
    void sent(const QString& message) override;

    // The program's one sink.
    static TallierMessageSink& shared();
};

}  // namespace wm
