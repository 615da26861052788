// content-check DIR: checks Easy.txt, Medium.txt, Hard.txt and FirstTest.txt in DIR.
// Exit 0 when no error was found (warnings allowed), 1 on any error, 2 on bad usage.
#include "ContentChecker.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 2 || args[1].startsWith(u'-')) {
        err << "usage: content-check DIR\n";
        return 2;
    }
    ContentChecker checker(args[1]);
    checker.checkAll();
    for (const auto& finding : checker.findings())
        (finding.isError() ? err : out) << finding.format() << '\n';
    err.flush();
    for (const QString& line : checker.summary())
        out << line << '\n';
    out << "content-check: " << checker.errorCount() << " error(s), " << checker.warningCount() << " warning(s)\n";
    return checker.errorCount() > 0 ? 1 : 0;
}
