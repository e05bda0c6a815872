// A job of the program's own on a database file, in a process of its own, so that another program
// can act on the file between two of its page writes (write_cut.c): it inserts rows in one
// transaction, with a page cache so small that its pages go into the file before it commits.
//
//   db_job <file> <rows>    prints "saved", or "failed <failure>" with the failure's number
//   db_job <file> <rows> one    the same rows in one statement of their own, outside a transaction
//   db_job <file> <rows> long   a long job: a read, then each row saved by a statement of its
//                               own, as a run saves what it finds
//   db_job <file> 0         the start alone: opens the file and prints "opened"
#include <cstring>
#include <iostream>
#include <string>

#include "platform/database/database.h"

namespace {

const QString kInsert = QStringLiteral("insert into keywords (keys, parentkeys) values (?, ?)");

bool SaveRow(platform::Connection& db, int row) {
    return db.Execute(kInsert, {QStringLiteral("任务%1").arg(row), QString(40, u'x')});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: db_job <file> <rows> [one|long]\n";
        return 2;
    }
    const int rows = std::stoi(argv[2]);
    const char* mode = argc > 3 ? argv[3] : "";
    platform::Connection db;
    if (!db.Open(QString::fromLocal8Bit(argv[1])) ||
        !db.Execute(QStringLiteral("pragma cache_size = 5"))) {
        std::cout << "unopened" << std::endl;
        return 2;
    }
    if (rows == 0) {
        std::cout << "opened" << std::endl;
        return 0;
    }
    bool saved = false;
    if (std::strcmp(mode, "one") == 0) {
        saved = db.Execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 "
                                          "from n where i < ?) insert into keywords (keys, "
                                          "parentkeys) select '任务' || i, ? from n"),
                           {rows, QString(40, u'x')});
    } else if (std::strcmp(mode, "long") == 0) {
        const platform::LongJob run(db);
        saved = db.Query(QStringLiteral("select count(*) from keywords")).has_value();
        for (int i = 0; saved && i < rows; ++i) saved = SaveRow(db, i);
    } else {
        platform::WriteTransaction job(db);
        saved = job.Begun();
        for (int i = 0; saved && i < rows; ++i) saved = SaveRow(db, i);
        saved = job.Commit() && saved;
    }
    if (saved)
        std::cout << "saved" << std::endl;
    else
        std::cout << "failed " << static_cast<int>(db.LastFailure()) << std::endl;
    return 0;
}
