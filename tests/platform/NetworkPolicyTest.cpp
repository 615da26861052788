#include <platform/NetworkPolicy.h>

#include <gtest/gtest.h>

TEST(NetworkPolicy, HttpsEverywhereAndPlainHttpOnlyToLoopback)
{
    struct Row {
        const char* url;
        bool allowed;
    };
    const Row rows[] = {
        {"https://stats.example.org/stat/4", true},
        {"https://203.0.113.5/x", true},
        {"http://127.0.0.1:8080/stat/4", true},
        {"http://127.1.2.3/", true},
        {"http://[::1]:9000/", true},
        {"http://localhost/", true},
        {"http://stats.example.org/stat/4", false},
        {"http://192.168.1.10/", false},
        {"http://10.0.0.1/", false},
        {"https://user:secret@stats.example.org/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"data:text/plain,hello", false},
        {"qrc:/banner.gif", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(platform::isFetchAllowed(QUrl(QString::fromLatin1(row.url))), row.allowed);
    }
}
