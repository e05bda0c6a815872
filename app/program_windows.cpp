#include "app/program_windows.h"

#include <QApplication>

#include "database_window/database_window.h"
#include "mining_window/mining_window.h"
#include "platform/database/run_folder.h"
#include "platform/qt_texts.h"
#include "shell/main_window.h"
#include "shell/program_end.h"
#include "shell/program_font.h"
#include "shell/work_windows.h"
#include "tools_window/tools_window.h"

void RegisterProgramWindows(ProgramFields& fields) {
    RegisterWorkWindow(WorkWindowKind::Mining, [&fields] { return new 关键词挖掘(fields.mining); });
    RegisterWorkWindow(WorkWindowKind::Tools, [&fields] { return new 关键词工具(fields.tools); });
    RegisterWorkWindow(WorkWindowKind::Database, [] { return new 关键词数据库; });
    InstallComparisonTool(&fields.comparison);
}

std::unique_ptr<MDIfrm> StartProgram(QApplication& app) {
    // Before anything else, so that even a start that waits long is ended as the program's own
    // exit ends it.
    EndProgramOnSignals();
    // The message boxes' buttons and the file dialogs speak Chinese like the rest of the program.
    static platform::ChineseQtTexts qtTexts;
    if (qtTexts.Load()) app.installTranslator(&qtTexts);
    UseChineseFont();
    static ProgramFields fields;
    RegisterProgramWindows(fields);
    auto window = std::make_unique<MDIfrm>();
    const bool loaded = window->MDIForm_Load();
    // Only once db.db is open: a run killed inside a commit left the notes there by which the
    // open knows its journal for the file's own.
    platform::RemoveDeadRunFolders();
    if (!loaded) return nullptr;
    return window;
}
