#pragma once
// Hand-built keyed archives for tests of damaged input, and the committed reference files.

#include <platform/PlistValue.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QVariant>

namespace rawarchive {

// A file of tests/data (the test target defines WORDMERE_TEST_DATA).
inline QByteArray testData(const QString& name)
{
    QFile f(QStringLiteral(WORDMERE_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// A reference to object n, spelt as XML archives spell it; the decoder reads it as a UID.
inline QVariant uid(qint64 n)
{
    return QVariantMap{{"CF$UID", n}};
}

// An archive with these raw objects ("$null" first) and root reference.
inline QByteArray archiveOf(const QVariantList& objects, const QVariant& root = uid(1))
{
    return platform::plist::toBinary(QVariantMap{{"$archiver", "NSKeyedArchiver"},
                                                 {"$version", qint64(100000)},
                                                 {"$top", QVariantMap{{"root", root}}},
                                                 {"$objects", objects}});
}

// A class entry.
inline QVariantMap cls(const char* name)
{
    return {{"$classname", name}, {"$classes", QVariantList{name, "NSObject"}}};
}

}  // namespace rawarchive
