// A job of the program's own on a database file, in a process of its own, so that another program
// can act on the file between two of its page writes (write_cut.c): it inserts rows in one
// transaction, with a page cache so small that its pages go into the file before it commits.
//
//   db_job <file> <rows>    prints "saved", or "failed <failure>" with the failure's number
//   db_job <file> <rows> one    the same rows in one statement of their own, outside a transaction
#include <iostream>
#include <string>

#include "platform/database/database.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: db_job <file> <rows>\n";
        return 2;
    }
    platform::Connection db;
    if (!db.Open(QString::fromLocal8Bit(argv[1])) ||
        !db.Execute(QStringLiteral("pragma cache_size = 5"))) {
        std::cout << "unopened" << std::endl;
        return 2;
    }
    bool saved = false;
    if (argc > 3) {
        saved = db.Execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 "
                                          "from n where i < ?) insert into keywords (keys, "
                                          "parentkeys) select '任务' || i, ? from n"),
                           {std::stoi(argv[2]), QString(40, u'x')});
    } else {
        platform::WriteTransaction job(db);
        saved = job.Begun();
        for (int i = 0; saved && i < std::stoi(argv[2]); ++i)
            saved =
                db.Execute(QStringLiteral("insert into keywords (keys, parentkeys) values (?, ?)"),
                           {QStringLiteral("任务%1").arg(i), QString(40, u'x')});
        saved = job.Commit() && saved;
    }
    if (saved)
        std::cout << "saved" << std::endl;
    else
        std::cout << "failed " << static_cast<int>(db.LastFailure()) << std::endl;
    return 0;
}
