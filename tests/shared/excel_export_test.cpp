/*
 * Exports a platform::RowTable to an xlsx file with ExportListToExcel and checks the result three
 * ways: LibreOffice reads the workbook back as CSV, the sheet and style XML are unzipped from it,
 * and the prompts recorded by ScriptedPrompts are compared. FillWithHiddenColumns builds the same
 * five-column list for every test, so each test expects its first and third columns to be left
 * out. The failure tests check the prompt's text, title and icon, and that no file is left behind.
 * The missing-writer test swaps the spreadsheet library and resets it with an empty name before it
 * asserts, so later tests get the default library back.
 */
#include "shared/excel_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "platform/program_folder.h"
#include "platform/row_table.h"
#include "platform/spreadsheet.h"
#include "support/temporary_folder.h"
#include "support/test_environment.h"
#include "support/unzip.h"

namespace {

using testing_support::ScriptedPrompts;
using testing_support::Unzipped;
using ExcelExportTest = testing_support::TestEnvironment;

// A list of five columns whose first and third columns are hidden.
void FillWithHiddenColumns(platform::RowTable& list, int rows) {
    const QStringList captions = {QStringLiteral("相关关键词"), QStringLiteral("搜索量-月均"),
                                  QStringLiteral("隐藏"), QStringLiteral("百度收录数"),
                                  QStringLiteral("百度优化指数")};
    // A width of 0 hides a column, so only the second, fourth and fifth columns reach the sheet,
    // as sheet columns A, B and C.
    const QList<int> widths = {0, 1200, 0, 1500, 1500};
    for (int c = 0; c < captions.size(); ++c) list.AddColumn(captions[c], widths[c]);
    const std::vector<QStringList> values = {
        {QStringLiteral("减肥"), QStringLiteral("1200"), QStringLiteral("x"),
         QStringLiteral("45000"), QStringLiteral("266.66")},
        {QStringLiteral("减肥药"), QStringLiteral("-"), QStringLiteral("y"), QStringLiteral("0012"),
         QStringLiteral("a,\"b\"")},
        // The file format's escape form and a NUL, as texts a page may hold.
        {QStringLiteral("乱码"), QStringLiteral("_x0041_"), QStringLiteral("z"),
         QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("_x005F_")},
    };
    // Rows cycle through the three value rows; with 14 rows, row 13 takes values[13 % 3], which is
    // the second row.
    for (int r = 0; r < rows; ++r) {
        const QStringList& row = values[r % values.size()];
        // The first value becomes the item's text and the others become subitems 1 to 4, matching
        // the column order.
        const platform::ListItem item = list.Add(row[0]);
        for (int j = 1; j < row.size(); ++j) item.SetSubItem(j, row[j]);
    }
}

// The cells of the workbook's sheet as a spreadsheet program reads them back, as CSV lines.
QStringList ReadBackWithLibreOffice(const QString& book, const QDir& scratch) {
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), scratch.path());  // its own profile, no collisions
    office.setProcessEnvironment(environment);
    office.start(
        QStringLiteral("libreoffice"),
        {QStringLiteral("--headless"),
         QStringLiteral("-env:UserInstallation=file://") + scratch.filePath("profile"),
         QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
         QStringLiteral("--outdir"), scratch.path(), book});
    // The limit is three minutes. A failure comes back as a one-line list, so the EXPECT_EQ diff
    // shows the reason.
    if (!office.waitForFinished(180000)) return {QStringLiteral("libreoffice did not finish")};
    // LibreOffice names its output after the input's base name, so book.xlsx gives book.csv.
    QFile csv(scratch.filePath(QStringLiteral("book.csv")));
    // If no CSV was written, LibreOffice's stderr becomes the only line.
    if (!csv.open(QIODevice::ReadOnly)) return {QString::fromUtf8(office.readAllStandardError())};
    // SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(csv.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
}

TEST_F(ExcelExportTest, ASpreadsheetProgramReadsBackTheVisibleColumns) {
    const QString path = folder.FilePath(QStringLiteral("book.xlsx"));
    platform::RowTable list;
    FillWithHiddenColumns(list, 3);

    ASSERT_TRUE(ExportListToExcel(list, path));
    EXPECT_TRUE(prompts.prompts().empty());

    const QStringList lines = ReadBackWithLibreOffice(path, QDir(folder.Path()));
    // The reader must get the texts back as they were: "0012" keeps its zeros, the quotes are
    // doubled by CSV, and "_x0041_" stays literal instead of being read as an escape. The NUL is
    // gone, so "a", NUL, "b" reads as "ab".
    EXPECT_EQ(lines, (QStringList{QStringLiteral("搜索量-月均,百度收录数,百度优化指数"),
                                  QStringLiteral("1200,45000,266.66"),
                                  QStringLiteral("-,0012,\"a,\"\"b\"\"\""),
                                  QStringLiteral("_x0041_,ab,_x005F_")}));
}

TEST_F(ExcelExportTest, CaptionRowIsBoldSize12AndColumnsAreFitted) {
    const QString path = folder.FilePath(QStringLiteral("book.xlsx"));
    platform::RowTable list;
    FillWithHiddenColumns(list, 2);
    ASSERT_TRUE(ExportListToExcel(list, path));

    const QByteArray sheet = Unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray styles = Unzipped(path, QStringLiteral("xl/styles.xml"));
    // The caption row points at style 1, and styles.xml must hold a bold size-12 font for it.
    EXPECT_TRUE(sheet.contains("<row r=\"1\" s=\"1\" customFormat=\"1\">")) << sheet.toStdString();
    EXPECT_TRUE(styles.contains("<font><b/><sz val=\"12\"/>")) << styles.toStdString();
    EXPECT_EQ(sheet.count("<col "), 3) << sheet.toStdString();  // one fitted width per column
}

// One cell too long for a workbook costs that cell its end, not the export.
TEST_F(ExcelExportTest, CellsTooLongForAWorkbookAreCutAndNamed) {
    const QString path = folder.FilePath(QStringLiteral("book.xlsx"));
    platform::RowTable list;
    FillWithHiddenColumns(list, 14);
    // List column 1 is the first visible column (sheet column A), and list row r lands in sheet
    // row r + 1 below the caption row.
    list.SetCell(1, 1, QString(40000, u'x'));  // sheet cell A2
    // Column 4 is sheet column C, so rows 3 to 14 fill C4 to C15, which is 12 cells.
    for (int row = 3; row <= 14; ++row) list.SetCell(row, 4, QString(33000, u'y'));

    ASSERT_TRUE(ExportListToExcel(list, path));

    // One prompt covers every cut cell: A2 plus C4 to C15 makes 13. It names the first ten cells
    // and ends with "等".
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].text,
              QStringLiteral("以下13个单元格的内容超过了Excel单元格的上限（32767个字符），"
                             "已截断为前32767个字符：\r\n\r\n"
                             "A2、C4、C5、C6、C7、C8、C9、C10、C11、C12等"));
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("导出数据"));
    EXPECT_EQ(prompts.prompts()[0].icon, platform::Icon::Exclamation);
    const QByteArray sheet = Unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // The long cell is cut to exactly 32767 characters.
    EXPECT_TRUE(sheet.contains("<t>" + QByteArray(32767, 'x') + "</t>"));
    // There are 14 data rows under the caption, so A15 is the last row.
    EXPECT_TRUE(sheet.contains("<c r=\"A15\""));  // the last row is there
}

TEST_F(ExcelExportTest, AFailureIsShownWithItsNumberAndDescriptionAndSavesNothing) {
    struct Case {
        const char* what;
        int rows;
        bool hideAll;
        QString file;
        QString reason;
        QString temporaryFolder;  // TMPDIR meanwhile; empty: as it is
    };
    // A folder that is never created, used as TMPDIR in the last case.
    const QString noTemporaryFolder = folder.FilePath(QStringLiteral("missing"));
    const std::vector<Case> cases = {
        {"no rows", 0, false, QStringLiteral("book.xlsx"),
         QStringLiteral("23:   Worksheet row or column index out of range."), {}},
        {"no visible column", 2, true, QStringLiteral("book.xlsx"),
         QStringLiteral("23:   Worksheet row or column index out of range."), {}},
        {"missing folder", 2, false, QStringLiteral("missing/book.xlsx"),
         QStringLiteral("2:   Error creating output xlsx file. Usually a permissions error."), {}},
        {"no temporary folder", 2, false, QStringLiteral("book.xlsx"),
         QStringLiteral("-3:   无法建立工作簿：临时文件夹“%1”不存在。").arg(noTemporaryFolder),
         noTemporaryFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes into its own fresh folder, so a file from one case cannot satisfy
        // another case's existence check.
        QTemporaryDir scratch;
        // The TMPDIR setting lives only for one pass of the loop.
        std::optional<testing_support::TemporaryFolderVariable> pointed;
        if (!c.temporaryFolder.isEmpty()) pointed.emplace(c.temporaryFolder);
        platform::RowTable list;
        FillWithHiddenColumns(list, c.rows);
        // With every width at 0, no column is left to export.
        if (c.hideAll) {
            for (int column = 1; column <= list.ColumnCount(); ++column)
                list.SetColumnWidth(column, 0);
        }
        // A per-case recorder, so each case counts exactly its own prompt.
        ScriptedPrompts asked;
        EXPECT_FALSE(ExportListToExcel(list, scratch.filePath(c.file)));
        ASSERT_EQ(asked.prompts().size(), 1u);
        const ScriptedPrompts::Prompt& shown = asked.prompts().front();
        EXPECT_EQ(shown.text, QStringLiteral("导出失败，原因如下：\r\n\r\n") + c.reason);
        EXPECT_EQ(shown.title, QStringLiteral("导出失败"));
        EXPECT_EQ(shown.icon, platform::Icon::Critical);
        EXPECT_FALSE(QFile::exists(scratch.filePath(c.file)));
    }
}

// The spreadsheet writer is a library of its own, loaded at the first export: a machine without
// it is told that it cannot make a workbook, and nothing else happens.
TEST_F(ExcelExportTest, AMissingSpreadsheetWriterIsToldAsExcelMissing) {
    // A library name that cannot be loaded, so the first export finds no writer.
    platform::UseSpreadsheetLibrary(QStringLiteral("libtarnwick-no-such-writer.so.9"));
    platform::RowTable list;
    FillWithHiddenColumns(list, 2);
    const QString path = folder.FilePath(QStringLiteral("book.xlsx"));
    bool waitPointerShown = false;
    // This runs while the prompt is shown and records whether a wait cursor was up at that moment.
    prompts.meanwhile = [&waitPointerShown](const ScriptedPrompts::Prompt&) {
        waitPointerShown = QGuiApplication::overrideCursor() != nullptr;
    };
    const bool exported = ExportListToExcel(list, path);
    // The default is reset before any ASSERT can end the test, so a failure cannot leave the
    // missing library in place for later tests.
    platform::UseSpreadsheetLibrary({});

    EXPECT_FALSE(exported);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(prompts.prompts().size(), 1u);
    const ScriptedPrompts::Prompt& shown = prompts.prompts().front();
    EXPECT_EQ(shown.text, QStringLiteral("未检测到您的电脑安装Excel,请安装后再使用本功能！"));
    EXPECT_EQ(shown.title, platform::ProgramTitle());
    EXPECT_EQ(shown.buttons, platform::Buttons::Ok);
    EXPECT_EQ(shown.icon, platform::Icon::None);
    EXPECT_FALSE(waitPointerShown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
