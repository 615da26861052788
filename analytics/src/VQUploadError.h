#pragma once

#include <QString>

// An upload's failure: the library's own errors carry the domain "TallyvaneErrorDomain" and the codes 99
// (no request could be built), 100 (the server refused the data) or -1 (any other status); transport
// failures carry their own domain and code.
struct VQUploadError {
    QString domain;
    int code = 0;
    QString message;

    [[nodiscard]] bool isLibraryError(int libraryCode) const;
    [[nodiscard]] QString description() const;
};
