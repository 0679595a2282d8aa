// Build step: makes the database the program arrives with, unless the program folder has one.
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: makedb <database> <script>...\n");
        return 2;
    }
    if (QFileInfo::exists(args[1])) return 0;
    try {
        DatabaseFile::Create(args[1], args.mid(2));
    } catch (const DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    return 0;
}
