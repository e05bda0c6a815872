// Time from process start to the main window shown and idle (every page answered at once by the
// loopback web), on two displays: offscreen, and a real X server (Xvfb at 1920x1080, which maps
// and draws every window a program shows, as a desktop's does). What main() runs, in a program
// linked as the program is, against a program of its own, linked against Qt Widgets and Qt
// Network alone, that asks for one page on loopback (the news page's work) and then shows one
// maximised main window with a menu bar, a toolbar and a status bar bearing the program's
// captions, in Chinese. On a day whose version check is done, with db.db holding 40 and
// 1,000,000 keywords (goal: at most 1.3x on either display); and on the first start of a day,
// whose version page is read as well, against the same window program asking for the version
// page (goal: at most 1.3x). For information, one row against the same window with a few Latin
// captions instead, whose text needs no Chinese font, asking for no page. Offscreen, the start
// after a job of the program was killed in the middle of a long write, with db.db half-written,
// its own journal beside it and the killed run's folder in the temporary folder, at both sizes,
// against a start of the same file after a normal end (goal: at most 1.3x); each start of the
// program tells the bytes it wrote. Each start is a process of its own, which pays its own process
// start and library loading, and reports once its window is exposed, its event queue has drained
// and the X server has drawn what it sent (one round trip: whichever program asks the server
// anything on its way waits for its drawing anyway); for information, one row against the window
// reporting before the server drew it. The next start waits a moment after the one before it has
// ended, so that neither the system's nor the X server's clearing up after one process falls into
// the next one's start.

#include <benchmark/benchmark.h>
#include <sys/prctl.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>

#include "fakeweb/fake_web.h"
#include "idle_report.h"
#include "keyword_database.h"
#include "killed_job.h"
#include "platform/program_folder.h"
#include "platform/settings_hive.h"
#include "shared/registry_store.h"
#include "side_by_side.h"

namespace {

const QString kVersionPage = QStringLiteral("http://update.tarnwick.com/update/ver.htm");
const QString kNewsPage = QStringLiteral("http://www.tarnwick.com/news.html?ver=4.0.0");

// Where a start shows its window.
enum class Display { Offscreen, Xvfb };

// An X server of its own with one 1920x1080 screen, for the starts on a real display; ended
// with the benchmark.
class XServer {
  public:
    // Starts the server; false when it cannot run.
    bool Start() {
        // Ended with the benchmark even when it dies without its destructors.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
             QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
             QStringLiteral("tcp")});
        if (!process_.waitForStarted(10000)) return false;
        // The server writes its display number once it takes connections.
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        const QByteArray number = process_.readLine().trimmed();
        if (number.isEmpty()) return false;
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }
    ~XServer() {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    // ":N"; empty when the server is not running.
    const QString& DisplayName() const { return display_; }

  private:
    QProcess process_;
    QString display_;
};

// The settings every start reads and the maker's pages on the loopback web, shared by the
// program folders.
struct Machine {
    Machine() {
        qputenv(platform::kSettingsFolderVariable, settings.path().toUtf8());
        mReg::CreateConfigKey(platform::Hive::CurrentUser, mReg::ConfigKey);
        web.Serve(QStringLiteral("update.tarnwick.com"), QStringLiteral("/update/ver.htm"),
                  QStringLiteral("<html><body><input name=\"ver\" value=\"4.0\">"
                                 "<input name=\"baidutag\" value=\">推广链接\"></body></html>"),
                  QStringLiteral("gbk"));
        web.Serve(QStringLiteral("www.tarnwick.com"), QStringLiteral("/news.html"),
                  QStringLiteral("<html><body>新闻</body></html>"), QStringLiteral("gbk"));
    }
    // The day of the last version check: today, or yesterday for the first start of a day.
    void CheckedOn(const QDate& day) const {
        mReg::SetConfigValue(platform::Hive::CurrentUser, mReg::ConfigKey,
                             QStringLiteral("updatedt"),
                             day.toString(QStringLiteral("yyyy-MM-dd")));
    }
    QProcessEnvironment Environment(const QString& programFolder,
                                    Display display = Display::Offscreen) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (display == Display::Xvfb) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("DISPLAY"), xServer.DisplayName());
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        environment.insert(QString::fromLatin1(platform::kProgramFolderVariable), programFolder);
        environment.insert(QString::fromLatin1(platform::kSettingsFolderVariable), settings.path());
        environment.insert(QStringLiteral("TARNWICK_FAKEWEB"), web.Address());
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        return environment;
    }

    QTemporaryDir settings;
    QTemporaryDir temporary;  // the starts' temporary folder, where a killed run left its folder
    fakeweb::FakeWeb web;
    XServer xServer;
};

Machine* machine = nullptr;

// Seconds from starting `program` until it reports its window idle; 0 when it never did.
// `*after` receives what the program wrote after it was idle.
double SecondsToIdle(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment, QByteArray* after = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    while (!process.canReadLine() && process.waitForReadyRead(60000)) {
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    const bool idle = process.readLine().trimmed() == "idle";
    process.waitForFinished(60000);
    if (after) *after = process.readAllStandardOutput();
    return idle ? seconds : 0;
}

// A program folder whose db.db holds `rows` keywords, the marker file beside it, made on first
// use and started once: whatever a first start does to a file (the index of its keywords) is
// done before any start is timed.
QString ProgramFolderHolding(int rows) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& folder = folders[rows];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        const QString database =
            keyword_database::SharedFiles().Path(rows, QStringLiteral("startup"));
        if (!QFile::copy(database, folder->filePath(QStringLiteral("db.db"))))
            qFatal("no database");
        QFile tag(folder->filePath(QStringLiteral("baidutag.txt")));
        tag.open(QIODevice::WriteOnly);
        tag.write("tag\r\n");
        tag.close();
        machine->CheckedOn(QDate::currentDate());
        SecondsToIdle(QStringLiteral(STARTUP_SUBJECT_PROGRAM), {},
                      machine->Environment(folder->path()));
    }
    return folder->path();
}

// How the program's last run on db.db ended.
enum class Ending {
    Normal,
    KilledInImport,  // a job killed in its transaction, with pages of it in the file
    KilledInCommit,  // a job killed in its commit, the file header one commit on
};

// A program folder, beside the one ProgramFolderHolding(rows) gives, whose db.db, its journal and
// the killed run's folder are put back before each start as the last run's `ending` left them:
// each start finds the same journal to judge and play, the same file and the same notes.
class FolderAfter {
  public:
    static const FolderAfter& Get(Ending ending, int rows) {
        static std::map<std::pair<Ending, int>, std::unique_ptr<FolderAfter>> folders;
        std::unique_ptr<FolderAfter>& folder = folders[{ending, rows}];
        if (!folder) folder = std::make_unique<FolderAfter>(ending, rows);
        return *folder;
    }

    FolderAfter(Ending ending, int rows) : ending_(ending) {
        const QString started = ProgramFolderHolding(rows);
        const QString database = started + QStringLiteral("/db.db");
        bool made = QFile::copy(started + QStringLiteral("/baidutag.txt"),
                                start_.filePath(QStringLiteral("baidutag.txt")));
        if (ending == Ending::Normal) {
            made = made && killed_job::CopyOnto(database, left_.filePath(QStringLiteral("db.db")));
        } else {
            // The job runs on the very file the starts open, which its notes name.
            const QString job = start_.filePath(QStringLiteral("db.db"));
            made =
                made && killed_job::CopyOnto(database, job) &&
                killed_job::Leave(job, left_.path(),
                                  ending == Ending::KilledInImport ? killed_job::KilledIn::Import
                                                                   : killed_job::KilledIn::Commit);
        }
        if (!made) qFatal("no database as the last run left it");
    }

    QString Path() const { return start_.path(); }

    // Puts back what the last run left; false when it could not.
    bool PutBack() const {
        const QString file = QStringLiteral("/db.db");
        if (ending_ != Ending::Normal)
            return killed_job::PutBack(left_.path(), start_.path(), machine->temporary.path());
        QFile::remove(start_.path() + file + killed_job::kJournalSuffix);
        return killed_job::CopyOnto(left_.path() + file, start_.path() + file);
    }

    // What went wrong with the journal at the start just ended: it is to be played back,
    // neither left in place nor set aside. Empty when nothing did.
    QString JournalFault() const {
        if (ending_ == Ending::Normal) return {};
        const QDir folder(start_.path());
        if (!folder.entryList({QStringLiteral("db.db-journal.*")}).isEmpty())
            return QStringLiteral("the journal was set aside");
        if (folder.exists(QStringLiteral("db.db-journal")))
            return QStringLiteral("the journal was left in place");
        return {};
    }

  private:
    Ending ending_;
    QTemporaryDir start_;  // the program folder the starts use
    QTemporaryDir left_;   // db.db, its journal and the run's folder as the last run left them
};

// A start waits this long after the one before it has ended.
constexpr std::chrono::milliseconds kPause(200);

// What a start of the program writes to files and elsewhere, as it tells it after "idle"; -1
// when it does not say.
double BytesWritten(const QByteArray& after) {
    for (const QByteArray& line : after.split('\n'))
        if (line.startsWith(kBytesWrittenLine))
            return line.mid(kBytesWrittenLine.size()).toDouble();
    return -1;
}

// Times starts of `program` on `display` in the program folder `folder`, put back as the last
// run left it before each start when `after` is given; the counter "fastest" holds the fastest
// of them in milliseconds, which the goals compare: whatever else runs on the machine only ever
// adds to a start. The counter "written" holds the bytes the program wrote until it was idle,
// where it tells them.
void TimeStarts(benchmark::State& state, Display display, const QString& program,
                const QStringList& arguments, const QString& folder, const QDate& lastCheck,
                const FolderAfter* after = nullptr) {
    if (display == Display::Xvfb && machine->xServer.DisplayName().isEmpty()) {
        state.SkipWithError("no X server: Xvfb did not start");
        return;
    }
    const QProcessEnvironment environment = machine->Environment(folder, display);
    double fastest = 0;
    double written = -1;
    for (auto _ : state) {
        machine->CheckedOn(lastCheck);
        if (after && !after->PutBack()) state.SkipWithError("db.db could not be put back");
        QThread::msleep(kPause.count());
        QByteArray told;
        const double seconds = SecondsToIdle(program, arguments, environment, &told);
        if (seconds == 0) state.SkipWithError("the program did not start");
        // The spreadsheet writer and its libraries wait for the first export.
        if (told.contains("loaded at start")) state.SkipWithError(told.trimmed().constData());
        if (after && !after->JournalFault().isEmpty())
            state.SkipWithError(after->JournalFault().toUtf8().constData());
        state.SetIterationTime(seconds);
        if (fastest == 0 || seconds < fastest) fastest = seconds;
        written = std::max(written, BytesWritten(told));
    }
    state.counters["fastest"] = fastest * 1e3;
    if (written >= 0) state.counters["written"] = written;
}

// The loopback web's address as host and port, for the window programs that ask for a page.
QStringList ProxyArguments() {
    const QString proxy = machine->web.Address();
    const qsizetype colon = proxy.lastIndexOf(u':');
    return {proxy.left(colon), proxy.mid(colon + 1)};
}

// The program on a day checked already, db.db holding `rows` keywords.
void BM_StartDayChecked(benchmark::State& state, Display display) {
    TimeStarts(state, display, QStringLiteral(STARTUP_SUBJECT_PROGRAM), {},
               ProgramFolderHolding(int(state.range(0))), QDate::currentDate());
}

// The minimal window program asking for the news page first, beside the program at each size.
void BM_StartMinimalWindowAfterNews(benchmark::State& state, Display display) {
    TimeStarts(state, display, QStringLiteral(MINIMAL_FETCH_WINDOW_PROGRAM),
               QStringList{kNewsPage} + ProxyArguments(), ProgramFolderHolding(int(state.range(0))),
               QDate::currentDate());
}

// The same, reporting idle once its window is sent to the X server, before the server may have
// drawn it; offscreen, nothing differs.
void BM_StartMinimalWindowSentAfterNews(benchmark::State& state, Display display) {
    TimeStarts(state, display, QStringLiteral(MINIMAL_FETCH_WINDOW_PROGRAM),
               QStringList{kNewsPage} + ProxyArguments() + QStringList{QStringLiteral("--sent")},
               ProgramFolderHolding(40), QDate::currentDate());
}

// The minimal window program with Latin captions, asking for no page.
void BM_StartMinimalLatinWindow(benchmark::State& state, Display display) {
    TimeStarts(state, display, QStringLiteral(MINIMAL_WINDOW_PROGRAM), {QStringLiteral("--latin")},
               ProgramFolderHolding(40), QDate::currentDate());
}

// The program on the first start of a day: the version page is read.
void BM_StartFirstOfDay(benchmark::State& state, Display display) {
    TimeStarts(state, display, QStringLiteral(STARTUP_SUBJECT_PROGRAM), {},
               ProgramFolderHolding(40), QDate::currentDate().addDays(-1));
}

// The minimal window program asking for the version page on loopback before its window.
void BM_StartMinimalWindowAfterRequest(benchmark::State& state, Display display) {
    TimeStarts(state, display, QStringLiteral(MINIMAL_FETCH_WINDOW_PROGRAM),
               QStringList{kVersionPage} + ProxyArguments(), ProgramFolderHolding(40),
               QDate::currentDate().addDays(-1));
}

// The program on a day checked already, offscreen, db.db holding `rows` keywords as the last
// run's `ending` left it.
void BM_StartAfter(benchmark::State& state, Ending ending) {
    const FolderAfter& folder = FolderAfter::Get(ending, int(state.range(0)));
    TimeStarts(state, Display::Offscreen, QStringLiteral(STARTUP_SUBJECT_PROGRAM), {},
               folder.Path(), QDate::currentDate(), &folder);
}

void AtStartupSizes(benchmark::internal::Benchmark* benchmark) {
    for (const int rows : keyword_database::kStartupSizes) benchmark->Arg(rows);
}

// A few starts a round, the fastest of them compared.
constexpr int kStarts = 2;

#define TIMED(registered) \
    registered->Iterations(kStarts)->UseManualTime()->Unit(benchmark::kMillisecond)
#define STARTS(function, display) TIMED(BENCHMARK_CAPTURE(function, display, Display::display))
#define AFTER(ending) \
    TIMED(BENCHMARK_CAPTURE(BM_StartAfter, ending, Ending::ending))->Apply(AtStartupSizes)
#define ON_BOTH_DISPLAYS(function)                      \
    STARTS(function, Offscreen)->Apply(AtStartupSizes); \
    STARTS(function, Xvfb)->Apply(AtStartupSizes)
ON_BOTH_DISPLAYS(BM_StartDayChecked);
ON_BOTH_DISPLAYS(BM_StartMinimalWindowAfterNews);
STARTS(BM_StartMinimalWindowSentAfterNews, Xvfb);
STARTS(BM_StartMinimalLatinWindow, Offscreen);
STARTS(BM_StartMinimalLatinWindow, Xvfb);
STARTS(BM_StartFirstOfDay, Offscreen);
STARTS(BM_StartFirstOfDay, Xvfb);
STARTS(BM_StartMinimalWindowAfterRequest, Offscreen);
STARTS(BM_StartMinimalWindowAfterRequest, Xvfb);
AFTER(Normal);
AFTER(KilledInImport);
AFTER(KilledInCommit);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    keyword_database::SharedFiles();  // before the settings of its own: they are the ones used
    Machine shared;
    machine = &shared;
    if (!shared.xServer.Start())
        std::printf(
            "Xvfb did not start (scripts/test-packages.txt installs it): the starts on a "
            "real display are not measured\n");
    benchmark::Initialize(&argc, argv);
    std::vector<side_by_side::Goal> goals;
    for (const auto& [display, name] :
         {std::pair{"Offscreen", "offscreen"}, std::pair{"Xvfb", "Xvfb 1920x1080"}}) {
        const std::string on = std::string("/") + display;
        for (const int rows : keyword_database::kStartupSizes) {
            const std::string size = "/" + std::to_string(rows);
            goals.push_back({std::string("start-up to an idle shown window, day checked, ") + name +
                                 ", " + side_by_side::Grouped(rows) + " stored",
                             "BM_StartDayChecked" + on + size,
                             "BM_StartMinimalWindowAfterNews" + on + size, 1.3, "fastest"});
        }
        goals.push_back({std::string("start-up, first of a day, version page read, ") + name,
                         "BM_StartFirstOfDay" + on, "BM_StartMinimalWindowAfterRequest" + on, 1.3,
                         "fastest"});
        goals.push_back(side_by_side::Information(
            std::string("day checked, 40 stored, against Latin captions and no page, ") + name,
            "BM_StartDayChecked" + on + "/40", "BM_StartMinimalLatinWindow" + on, "fastest"));
    }
    goals.push_back(side_by_side::Information(
        "day checked, 40 stored, against the window idle before drawn, Xvfb 1920x1080",
        "BM_StartDayChecked/Xvfb/40", "BM_StartMinimalWindowSentAfterNews/Xvfb", "fastest"));
    for (const auto& [ending, name] :
         {std::pair{"KilledInImport", "an import"}, std::pair{"KilledInCommit", "a commit"}})
        for (const int rows : keyword_database::kStartupSizes) {
            const std::string size = "/" + std::to_string(rows);
            goals.push_back({std::string("start-up, hot journal of a kill in ") + name +
                                 ", offscreen, " + side_by_side::Grouped(rows) + " stored",
                             std::string("BM_StartAfter/") + ending + size,
                             "BM_StartAfter/Normal" + size, 1.3, "fastest"});
        }
    // A start takes some tens of milliseconds: more rounds, for a median that holds.
    side_by_side::Run(goals, 2 * side_by_side::kRounds + 1);
    benchmark::Shutdown();
    return 0;
}
