#pragma once

#include <QString>

namespace wm {

// Where the test engine's usage messages go. The application hands them to the analytics facade,
// which appends the version; tests record them.
class UsageMessageSink {
public:
    virtual ~UsageMessageSink() = default;
    virtual void sent(const QString& message) = 0;
};

}  // namespace wm
