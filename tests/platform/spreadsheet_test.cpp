/*
 * Tests the Workbook writer by saving real .xlsx files and unzipping the first sheet's XML to look
 * for exact cell, row and column markup. Cells are filled with SetCell, SetBlock and SetRowFont,
 * then FitColumns and Save run. Each of these calls returns a SpreadsheetError, whose Failed(),
 * number and description the tests check. WriterLibrary changes which writer library every
 * Workbook loads for as long as it lives, so a test that points at an unusable library must let it
 * go out of scope before the build's library is expected back. The temporary-folder tests move the
 * run folder with TemporaryFolderVariable and then list what is left in it.
 */
#include "platform/spreadsheet.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/database/run_folder.h"
#include "support/other_run.h"
#include "support/qt_printers.h"
#include "support/temporary_folder.h"
#include "support/unzip.h"

using platform::SpreadsheetError;
using platform::Workbook;

namespace {

// Workbooks load the writer from `fileName` while it lives, then from the library the build
// names again.
struct WriterLibrary {
    explicit WriterLibrary(const QString& fileName) { platform::UseSpreadsheetLibrary(fileName); }
    ~WriterLibrary() { platform::UseSpreadsheetLibrary({}); }
};

// Reads the first worksheet's XML out of the saved zip. Every markup check below matches against
// this text.
QString SheetXml(const QString& book) {
    return QString::fromUtf8(
        testing_support::Unzipped(book, QStringLiteral("xl/worksheets/sheet1.xml")));
}

// The pattern needs min and max both equal to `column`, followed by width, in that order. When no
// such element is found the result is 0, which makes the GT and GE checks below fail.
double ColumnWidth(const QString& xml, int column) {
    const QRegularExpression col(
        QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(column));
    const QRegularExpressionMatch match = col.match(xml);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// The cases split values written as numbers (<v>) from values kept as inline text. Integers up to
// the 15 digits of 123456789012345, "0", and decimals such as "0.0001" become numbers. "0.00001",
// a trailing zero, a bare point, leading zeros, an exponent, a plus sign, "-0" and 17 digits all
// stay text.
TEST(SpreadsheetTest, CellsKeepTheirTextUnlessItIsPlainlyANumber) {
    struct Case {
        QString value;
        QString cellXml;  // what follows the cell's reference
    };
    // A number cell closes its start tag without a type attribute and holds the value in <v>.
    const QString number = QStringLiteral("><v>%1</v>");
    // A text cell is typed inlineStr and holds its text in <is><t>.
    const QString text = QStringLiteral(" t=\"inlineStr\"><is><t>%1</t>");
    const std::vector<Case> cases = {
        {QStringLiteral("1234"), number.arg(u"1234")},
        {QStringLiteral("-3"), number.arg(u"-3")},
        {QStringLiteral("12.5"), number.arg(u"12.5")},
        {QStringLiteral("-0.25"), number.arg(u"-0.25")},
        {QStringLiteral("0.0001"), number.arg(u"0.0001")},
        {QStringLiteral("123456789012345"), number.arg(u"123456789012345")},
        {QStringLiteral("0.00001"), text.arg(u"0.00001")},
        {QStringLiteral("1.50"), text.arg(u"1.50")},
        {QStringLiteral("1."), text.arg(u"1.")},
        {QStringLiteral(".5"), text.arg(u".5")},
        {QStringLiteral("0012"), text.arg(u"0012")},
        {QStringLiteral("1e5"), text.arg(u"1e5")},
        {QStringLiteral("12345678901234567"), text.arg(u"12345678901234567")},
        {QStringLiteral("+12"), text.arg(u"+12")},
        {QStringLiteral("-"), text.arg(u"-")},
        {QStringLiteral("-0"), text.arg(u"-0")},
        {QStringLiteral("0"), number.arg(u"0")},
        {QStringLiteral("0-0"), text.arg(u"0-0")},
        {QStringLiteral("a<b&c"), text.arg(u"a&lt;b&amp;c")},
        // A NUL would end the text; the rest is kept.
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), text.arg(u"ab")},
        // The file's escape form, typed as text, is escaped itself so that it reads back.
        {QStringLiteral("_x0041_"), text.arg(u"_x005F_x0041_")},
        {QStringLiteral("a_x00e9__x005F_"), text.arg(u"a_x005F_x00e9__x005F_x005F_")},
        {QStringLiteral("_X0041_ _x004_ _x00G1_"), text.arg(u"_X0041_ _x004_ _x00G1_")},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cells.xlsx"));
    Workbook book;
    // Case i goes to row i + 1 of column 1, that is cell A(i + 1), which is where the search below
    // looks. The rows rise, as the writer requires (see the backwards case further down).
    for (size_t i = 0; i < cases.size(); ++i)
        ASSERT_FALSE(book.SetCell(static_cast<int>(i) + 1, 1, cases[i].value).Failed());
    ASSERT_FALSE(book.Save(path).Failed());

    const QString xml = SheetXml(path);
    for (size_t i = 0; i < cases.size(); ++i) {
        // The reference and the cell's XML are matched as one string, so nothing, such as a style
        // attribute, may come between them.
        EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"A%1\"").arg(i + 1) + cases[i].cellXml))
            << cases[i].value.toStdString();
    }
}

// 40000 'a' exceed kMaxCellText and are cut. A text of exactly the limit is not cut. CutCells
// names only the cut cells, in A1 form, so column 28 of row 3 reads AB3.
TEST(SpreadsheetTest, ATextLongerThanACellHoldsIsCutToTheLimitAndNamed) {
    // One emoji, which takes two UTF-16 units.
    const QString pair = QStringLiteral("😀");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.xlsx"));
    Workbook book;
    ASSERT_FALSE(book.SetCell(1, 1, QString(40000, u'a')).Failed());
    ASSERT_FALSE(book.SetCell(2, 2, QString(platform::kMaxCellText, u'b')).Failed());
    // Never inside a character: the pair that would pass the limit goes whole.
    ASSERT_FALSE(book.SetCell(3, 28, QString(32766, u'c') + pair).Failed());
    ASSERT_FALSE(book.SetCell(4, 1, QStringLiteral("after")).Failed());
    // B2, which holds exactly the limit, is not listed. Only A1 and AB3 were cut.
    EXPECT_EQ(book.CutCells(), QStringList({QStringLiteral("A1"), QStringLiteral("AB3")}));
    ASSERT_FALSE(book.Save(path).Failed());

    const QString xml = SheetXml(path);
    const QString cell = QStringLiteral("<t>%1</t>");
    EXPECT_TRUE(xml.contains(cell.arg(QString(platform::kMaxCellText, u'a'))));
    EXPECT_TRUE(xml.contains(cell.arg(QString(platform::kMaxCellText, u'b'))));
    // 32766 units plus the pair's two pass the limit. Only the 32766 'c' remain, so the whole pair
    // was dropped rather than split.
    EXPECT_TRUE(xml.contains(cell.arg(QString(32766, u'c'))));
    EXPECT_TRUE(xml.contains(cell.arg(QStringLiteral("after"))));
}

// Row 1 gets a 12-point bold font before any of its cells are set. Its cells then carry style
// s="1", while A2 in row 2 carries none.
TEST(SpreadsheetTest, RowFontCoversTheRowAndColumnsFitTheirWidestText) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fit.xlsx"));
    Workbook book;
    ASSERT_FALSE(book.SetRowFont(1, 12, true).Failed());
    book.SetCell(1, 1, QStringLiteral("关键词"));
    book.SetCell(1, 2, QStringLiteral("kw"));
    const QStringList column2 = {QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("x")};
    // The callback gets zero-based offsets within the block, r from 0 to 1 and c from 0 to 2, as
    // column2[r] shows. Here the block covers rows 2 and 3, columns 1 to 3.
    ASSERT_FALSE(book.SetBlock(2, 1, 2, 3,
                               [&](int r, int c) {
                                   if (c == 0) return QStringLiteral("减肥");
                                   if (c == 1) return column2[r];
                                   return QStringLiteral("abcdef");
                               })
                     .Failed());
    ASSERT_FALSE(book.FitColumns().Failed());
    ASSERT_FALSE(book.Save(path).Failed());

    const QString xml = SheetXml(path);
    EXPECT_TRUE(xml.contains(QStringLiteral("<row r=\"1\" s=\"1\" customFormat=\"1\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"A1\" s=\"1\" t=\"inlineStr\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<c r=\"A2\" t=\"inlineStr\">")));
    // Three wide characters in a larger bold font outweigh six narrow ones.
    EXPECT_GT(ColumnWidth(xml, 1), ColumnWidth(xml, 3));
    // Column 2's widest text is the 20-letter string, so its fitted width lands between 20 and 25.
    EXPECT_GT(ColumnWidth(xml, 2), 20);
    EXPECT_LT(ColumnWidth(xml, 2), 25);
    // Column 3 holds "abcdef", six characters, so it is at least 6 wide.
    EXPECT_GE(ColumnWidth(xml, 3), 6);
}

TEST(SpreadsheetTest, AFailedWorkbookReportsItsErrorAndLeavesTheTargetAlone) {
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("old.xlsx"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    Workbook empty;
    // A block of zero rows counts as out of range, error 23.
    const SpreadsheetError noRange = empty.SetBlock(2, 1, 0, 3, [](int, int) { return QString(); });
    EXPECT_EQ(noRange.number, 23);
    EXPECT_EQ(noRange.description, QStringLiteral("Worksheet row or column index out of range."));
    // Save returns the same error number and writes nothing, so old.xlsx still reads "old" when it
    // is read back below.
    EXPECT_EQ(empty.Save(existing).number, 23);

    Workbook backwards;
    backwards.SetCell(3, 1, QStringLiteral("later"));
    // Cells must be set in row order. Setting row 2 after row 3 fails with 23.
    EXPECT_EQ(backwards.SetCell(2, 1, QStringLiteral("earlier")).number, 23);

    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));

    Workbook unwritable;
    // A save into a folder that does not exist fails with number 2, even for a workbook with no
    // cells.
    const SpreadsheetError saved =
        unwritable.Save(folder.filePath(QStringLiteral("missing/book.xlsx")));
    EXPECT_EQ(saved.number, 2);
    EXPECT_EQ(saved.description,
              QStringLiteral("Error creating output xlsx file. Usually a permissions error."));
}

// The writer's library is loaded with the first workbook: one that cannot be loaded, or that
// lacks the writer's functions, fails every call with a cause that names it, and saves nothing.
TEST(SpreadsheetTest, AWriterLibraryThatCannotServeFailsTheWorkbookWithItsName) {
    // dladdr on qVersion gives the file of the loaded Qt core library. That library loads but
    // lacks the writer's functions, so it serves as the unfit case.
    Dl_info core{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &core), 0);
    struct Case {
        QString library;
        int number;
        QString cause;  // a part of the description
        bool installed;
    };
    // A missing library reports the writer as not installed. The unfit one loads, so it counts as
    // installed yet still fails.
    const std::vector<Case> cases = {
        {QStringLiteral("libtarnwick-no-such-writer.so.9"), platform::kSpreadsheetWriterMissing,
         QStringLiteral("找不到导出Excel所需的电子表格组件 libtarnwick-no-such-writer.so.9"),
         false},
        {QString::fromLocal8Bit(core.dli_fname), platform::kSpreadsheetWriterUnfit,
         QStringLiteral("缺少 workbook_new_opt"), true},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.xlsx"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library.toStdString());
        const WriterLibrary missing(c.library);
        Workbook book;
        const SpreadsheetError cell = book.SetCell(1, 1, QStringLiteral("x"));
        EXPECT_EQ(cell.number, c.number);
        EXPECT_EQ(platform::SpreadsheetWriterInstalled(), c.installed);
        EXPECT_TRUE(cell.description.contains(c.cause)) << cell.description.toStdString();
        // Save repeats the first call's description, and no file appears at `path`.
        EXPECT_EQ(book.Save(path).description, cell.description);
        EXPECT_FALSE(QFile::exists(path));
    }
    // Each WriterLibrary has gone out of scope by now, so the build's library serves again and a
    // fresh workbook saves.
    EXPECT_TRUE(platform::SpreadsheetWriterInstalled());
    Workbook restored;
    ASSERT_FALSE(restored.SetCell(1, 1, QStringLiteral("x")).Failed());
    EXPECT_FALSE(restored.Save(path).Failed());
}

// The workbook is built in a folder of its own in the run's folder, and leaves nothing there
// once it is done.
TEST(SpreadsheetTest, TheWorkbookIsBuiltInTheRunsFolderAndLeavesNothingThere) {
    QTemporaryDir saved;
    QTemporaryDir temporary;
    // Moves the temporary folder to `temporary` for this scope. RunFolder is then made inside it.
    const testing_support::TemporaryFolderVariable variable(temporary.path());
    const QString run = platform::RunFolder();
    ASSERT_FALSE(run.isEmpty());
    const auto built = [&run] {
        return QDir(run).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    {
        Workbook book;
        for (int row = 1; row <= 3; ++row)
            ASSERT_FALSE(book.SetCell(row, 1, QStringLiteral("x")).Failed());
        // While the workbook lives, the run folder holds two entries.
        EXPECT_EQ(built().size(), 2);  // the run's marker and the workbook's folder
        ASSERT_FALSE(book.Save(saved.filePath(QStringLiteral("book.xlsx"))).Failed());
    }
    // The inner block has ended the workbook here. Its folder is gone, and only run.lock remains.
    EXPECT_EQ(built(), QStringList{QStringLiteral("run.lock")});
    // The temporary folder holds nothing but the run folder itself.
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(run).fileName()});
}

// Where the temporary folder's file system gives no lock, the run still has its folder and a
// workbook is built there and saved: only a start's clean-up needs the lock. Another run, a
// process of its own, meets such a file system.
TEST(SpreadsheetTest, AWorkbookIsSavedWhereTheFileSystemGivesNoLock) {
    QTemporaryDir saved;
    QTemporaryDir temporary;
    const testing_support::TemporaryFolderVariable variable(temporary.path());
    const QString book = saved.filePath(QStringLiteral("book.xlsx"));
    // The other run is a separate process whose locks are refused and which dies on signals. It
    // builds and saves `book`.
    const testing_support::OtherRun run(testing_support::OtherRun::OnSignals::Die,
                                        testing_support::OtherRun::Locks::Refused, book);
    ASSERT_FALSE(run.Folder().isEmpty()) << run.Said().toStdString();
    // The sheet saved by the other run holds a cell reading "saved", which shows its workbook was
    // built and saved without a lock.
    EXPECT_TRUE(SheetXml(book).contains(QStringLiteral(">saved<"))) << SheetXml(book).toStdString();
}

}  // namespace
