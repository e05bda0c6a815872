// The batch keyword list's 删除 as the user meets it: the mining window shown (offscreen) in
// the program's maximised main window, its batch list read from a kwlist of 200,000 keywords,
// every row ticked through 全选, or 2,000 rows ticked one in every hundred, and 删除 clicked,
// beside a plain program doing the same useful work: the ticked keywords of a vector of rows
// deleted from a kwlist of the same keywords through the sqlite3 C API in one transaction
// (rollback journal, synchronous FULL), bound to one statement as a JSON array, and their rows
// erased from the vector (goal: at most 1.3x). Both tables are written anew before each delete,
// outside the timing.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "qt_benchmark_app.h"
#include "shared/shared_connection.h"
#include "shown_program.h"

namespace {

constexpr int kListed = 200000;
constexpr char kFill[] =
    "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < ?) "
    "insert into kwlist (kws,setting) select '减肥方法' || (i * 7919 % ?) || '大全', 1 from n";

// Which rows a case ticks: every row, or one in every `kListed / ticked`.
bool Ticked(int row, int ticked) {
    return ticked == kListed || row % (kListed / ticked) == 0;
}

// The program as main() opens it, with its mining window on the batch pane.
std::unique_ptr<ShownProgram> shownProgram;
关键词挖掘& BatchPane() {
    if (!shownProgram) shownProgram = std::make_unique<ShownProgram>();
    关键词挖掘& window = shownProgram->Mining();
    window.TreeView1->ClickNode(2);
    return window;
}

void Window_DeleteTicked(benchmark::State& state) {
    const int ticked = static_cast<int>(state.range(0));
    关键词挖掘& window = BatchPane();
    platform::RowTable& list = window.ListView8->Rows();
    platform::Connection& db = SharedConnection();
    for (auto _ : state) {
        state.PauseTiming();
        if (!db.Execute(QStringLiteral("delete from kwlist")) ||
            !db.Execute(QString::fromUtf8(kFill), {kListed, kListed}))
            state.SkipWithError("kwlist could not be filled");
        window.TreeView1->ClickNode(2);  // the list read again from the table
        if (ticked == kListed) {
            window.Command4->click();
        } else {
            for (int row = 1; row <= list.Count(); ++row)
                list.SetChecked(row, Ticked(row - 1, ticked));
        }
        ShownProgram::Settle();
        if (list.Count() != kListed) state.SkipWithError("the list was not read whole");
        state.ResumeTiming();
        window.Command6->click();
        state.PauseTiming();
        const std::optional<platform::Recordset> left =
            db.Query(QStringLiteral("select count(*) from kwlist"));
        if (list.Count() != kListed - ticked || !left || left->Field(0).toInt() != list.Count() ||
            !shownProgram->prompts.prompts().empty())
            state.SkipWithError("the ticked keywords were not deleted");
        state.ResumeTiming();
    }
}

// A row of the plain program's list.
struct PlainRow {
    QString text;
    bool ticked = false;
};

// A kwlist of its own, in a copy of a fresh db.db, through a connection with the program's
// journal and synchronous settings.
class PlainTable {
  public:
    PlainTable() {
        folder_.AddFreshDatabase();
        sqlite3_open_v2(folder_.FilePath(QStringLiteral("db.db")).toUtf8().constData(), &db_,
                        SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db_,
                     "pragma journal_mode = delete; pragma synchronous = full;"
                     "create table kwlist (id integer primary key autoincrement,kws varchar(50),"
                     "maxnum int,ext varchar(10),k1 int,k2 int,k3 varchar(250),setting int)",
                     nullptr, nullptr, nullptr);
    }
    ~PlainTable() { sqlite3_close(db_); }
    PlainTable(const PlainTable&) = delete;
    PlainTable& operator=(const PlainTable&) = delete;

    // The table filled anew and read into a list of rows, as the window's list is read.
    bool Fill(std::vector<PlainRow>& rows) {
        sqlite3_stmt* fill = nullptr;
        sqlite3_exec(db_, "delete from kwlist", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, kFill, -1, &fill, nullptr);
        sqlite3_bind_int(fill, 1, kListed);
        sqlite3_bind_int(fill, 2, kListed);
        const bool filled = sqlite3_step(fill) == SQLITE_DONE;
        sqlite3_finalize(fill);
        rows.clear();
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db_, "select kws from kwlist", -1, &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW)
            rows.push_back(
                {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)),
                                   sqlite3_column_bytes(read, 0))});
        sqlite3_finalize(read);
        return filled && rows.size() == size_t(kListed);
    }
    // Deletes the records of `keywords`, a JSON array, in one transaction.
    bool Delete(const std::string& keywords) {
        sqlite3_stmt* remove = nullptr;
        sqlite3_exec(db_, "begin immediate", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "delete from kwlist where kws in (select value from json_each(?))",
                           -1, &remove, nullptr);
        sqlite3_bind_text(remove, 1, keywords.data(), int(keywords.size()), SQLITE_STATIC);
        const bool deleted = sqlite3_step(remove) == SQLITE_DONE;
        sqlite3_finalize(remove);
        return sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr) == SQLITE_OK && deleted;
    }
    int Count() {
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db_, "select count(*) from kwlist", -1, &count, nullptr);
        const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
        sqlite3_finalize(count);
        return rows;
    }

  private:
    testing_support::TemporaryProgramFolder folder_;
    sqlite3* db_ = nullptr;
};

void Plain_DeleteTicked(benchmark::State& state) {
    const int ticked = static_cast<int>(state.range(0));
    PlainTable table;
    std::vector<PlainRow> rows;
    for (auto _ : state) {
        state.PauseTiming();
        if (!table.Fill(rows)) state.SkipWithError("kwlist could not be filled");
        for (size_t row = 0; row < rows.size(); ++row) rows[row].ticked = Ticked(int(row), ticked);
        state.ResumeTiming();
        // The words hold nothing a JSON string escapes.
        std::string keywords = "[";
        for (const PlainRow& row : rows) {
            if (!row.ticked) continue;
            if (keywords.size() > 1) keywords += ',';
            keywords += '"' + row.text.toStdString() + '"';
        }
        keywords += ']';
        const bool deleted = table.Delete(keywords);
        std::erase_if(rows, [](const PlainRow& row) { return row.ticked; });
        state.PauseTiming();
        if (!deleted || table.Count() != kListed - ticked || rows.size() != size_t(table.Count()))
            state.SkipWithError("the ticked keywords were not deleted");
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(Window_DeleteTicked)
    ->Arg(kListed)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(Plain_DeleteTicked)
    ->Arg(kListed)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv) {
    QtBenchmarkApp app(argc, argv);
    const int result = app.Run({
        {"delete of all 200,000 ticked keywords of the batch list", "Window_DeleteTicked/200000",
         "Plain_DeleteTicked/200000", 1.3},
        {"delete of 2,000 ticked keywords of 200,000 in the batch list", "Window_DeleteTicked/2000",
         "Plain_DeleteTicked/2000", 1.3},
    });
    shownProgram.reset();  // windows go before the application
    return result;
}
