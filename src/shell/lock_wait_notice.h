#pragma once

class QMainWindow;
class QWidget;

// While a statement waits for another program's lock on db.db, or an open judges a log left
// beside it for more than a second, the pointer is the wait cursor and `window`'s status bar says
// what the program waits for; both go when the wait ends. Nothing reaches the windows meanwhile:
// as the wait begins every shown window is painted directly, whole and with the notice, and no
// event is handed out. A signal to end the program ends it as the wait it cut short is over.
// Until `window` goes, or the notice is shown elsewhere.
void ShowLockWaitsOn(QMainWindow* window);

// Shows `window` and returns once the window system has put it on the screen and it is drawn, so
// that a wait begun next shows on it: a window the window system is still about to show when a
// wait begins stays blank until the wait is over. The user's input waits until this returns. A
// minimised window is not waited for; one the window system never shows, two seconds at most.
void ShowOnScreen(QWidget* window);

// The texts the status bar shows during each wait.
inline constexpr char16_t kLockWaitText[] = u"数据库文件正被其他程序占用，正在等待它释放……";
inline constexpr char16_t kLogJudgementText[] =
    u"正在检查数据库文件旁遗留的日志文件是否属于它，请稍候……";
