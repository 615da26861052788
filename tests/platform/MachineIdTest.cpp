#include <platform/MachineId.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

TEST(MachineId, DerivedIdsAreStablePerKeyAndNeverTheRawId)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/machine-id";
    const QByteArray raw = "0123456789abcdef0123456789abcdef";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(raw + "\n");
    }
    const QString a1 = platform::derivedMachineUuid("analytics", path);
    const QString a2 = platform::derivedMachineUuid("analytics", path);
    const QString b = platform::derivedMachineUuid("promo", path);
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, b);
    EXPECT_FALSE(QUuid::fromString(a1).isNull());
    EXPECT_EQ(a1, a1.toUpper());
    EXPECT_EQ(a1.size(), 36);
    EXPECT_FALSE(QString(a1).remove('-').toLower().contains(QString::fromLatin1(raw.left(8))));
    EXPECT_TRUE(platform::derivedMachineUuid("analytics", dir.path() + "/missing").isEmpty());
}
