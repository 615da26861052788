#pragma once

#include <QString>

#ifndef WORDMERE_SCHEME_DEBUG
#define WORDMERE_SCHEME_DEBUG 0
#endif

// The facade's debug switch, set at build time (WORDMERE_SCHEME_DEBUG); nothing in the program changes it.
class Scheme {
public:
    static inline bool debug = WORDMERE_SCHEME_DEBUG != 0;
};

// The application's one-call usage report.
class Tallier {
public:
    // Reports `message` + " v" + the bundle's short version to the analytics library (as an event) and to
    // the crash and usage reporter (as a custom event). In debug builds it only prints the message.
    static void sent(const QString& message);

    Tallier() = delete;
};
