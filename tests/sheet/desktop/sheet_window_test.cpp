// The grid window over the workbook: cells through their formats, the selection both ways,
// opening, saving and the refusals that keep the user's data.
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTableView>
#include <fstream>
#include <string>
#include <string_view>

#include "sheet/desktop/main_window.hpp"
#include "sheet/io/workbook_file.hpp"
#include "sheet/io/zip_archive.hpp"
#include "tests/file_bytes.hpp"
#include "tests/sheet/desktop/desktop_test_support.hpp"

namespace orlenta::sheet::desktop {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using test_support::readBytes;

class SheetWindow : public ::testing::Test {
 protected:
  QString shown(int row, int column) const {
    return window.model().data(window.model().index(row, column), Qt::DisplayRole).toString();
  }

  test::CapturedMessages messages;
  test::TempDir dir;
  HostSession session;
  Addin addin;  // not loaded
  MainWindow window{session, addin, false};
  QString savePathAsked;
  QString saveAnswer;
};

TEST_F(SheetWindow, ShowsTheAirlineSampleThroughItsFormats) {
  ASSERT_TRUE(window.openFile(QString::fromStdString(test::samples("airline-passengers.xlsx"))));
  EXPECT_EQ(shown(0, 0), "Month");
  EXPECT_EQ(shown(1, 0), "1949-01-01");
  EXPECT_EQ(shown(1, 1), "112");
  EXPECT_EQ(window.model().data(window.model().index(1, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
            Qt::AlignRight);
  EXPECT_GE(window.model().rowCount(), 145);
  EXPECT_EQ(window.tabs().count(), 1);
  EXPECT_FALSE(session.modified());
}

TEST_F(SheetWindow, TheGridSelectionIsTheWorkbooksAndBack) {
  QItemSelectionModel& selection = *window.grid().selectionModel();
  selection.select(QItemSelection(window.model().index(0, 0), window.model().index(99, 1)),
                   QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(window.addressText(), "$A$1:$B$100");
  const Range chosen = session.workbook()->selection();
  EXPECT_EQ(chosen.topLeft, (CellRef{1, 1}));
  EXPECT_EQ(chosen.bottomRight, (CellRef{100, 2}));

  session.workbook()->select(Range{{3, 2}, {7, 4}, false});
  EXPECT_EQ(window.addressText(), "$B$3:$D$7");
  EXPECT_TRUE(selection.isSelected(window.model().index(6, 3)));
  EXPECT_FALSE(selection.isSelected(window.model().index(0, 0)));

  window.grid().selectColumn(2);
  EXPECT_EQ(window.addressText(), "$C:$C");
  EXPECT_TRUE(session.workbook()->selection().wholeColumns);

  // A selection beyond the grid grows it.
  EXPECT_TRUE(window.selectByText("A5000:B5001"));
  EXPECT_GE(window.model().rowCount(), 5001);
  EXPECT_FALSE(window.selectByText("A1:"));
  EXPECT_FALSE(window.selectByText("Nowhere!A1"));
  EXPECT_THAT(messages->texts(), ElementsAre(HasSubstr("not a range"), HasSubstr("no sheet named 'Nowhere'")));
}

TEST_F(SheetWindow, ABadFileGivesAMessageAndLeavesTheWorkbookAsItWas) {
  session.workbook()->activeSheet().setCell({1, 1}, Cell::ofText("keep me"));
  const std::string bad = dir.file("broken.xlsx");
  std::ofstream(bad, std::ios::binary) << "PK\x03\x04 not really a zip";
  EXPECT_FALSE(window.openFile(QString::fromStdString(bad), false));
  EXPECT_FALSE(window.openFile(QString::fromStdString(dir.file("missing.csv")), false));
  ASSERT_EQ(messages->messages().size(), 2u);
  EXPECT_THAT(messages->texts()[0], HasSubstr("broken.xlsx"));
  EXPECT_EQ(messages->messages()[0].kind, ui::MessageKind::error);
  EXPECT_EQ(shown(0, 0), "keep me");
  EXPECT_FALSE(session.source().has_value());
}

TEST_F(SheetWindow, ACsvFileIsSavedAsXlsxUnderANewName) {
  const std::string csv = dir.file("data.csv");
  std::ofstream(csv) << "Date,Value\n2020-01-31,1.5\n";
  const std::string original = readBytes(csv);
  ASSERT_TRUE(window.openFile(QString::fromStdString(csv)));
  window.setFileChoosers({}, [&](const QString& suggested) {
    savePathAsked = suggested;
    return saveAnswer;
  });
  // Cancel in the question, then Cancel in the file dialog: nothing written.
  messages->answerNext("Cancel");
  EXPECT_FALSE(window.save());
  EXPECT_FALSE(window.save());
  EXPECT_EQ(savePathAsked.toStdString(), dir.file("data.xlsx"));
  EXPECT_THAT(messages->texts()[0], HasSubstr("'data.csv' was opened from a CSV file"));
  EXPECT_EQ(messages->messages()[0].buttons, (std::vector<std::string>{"Save As...", "Cancel"}));

  saveAnswer = QString::fromStdString(dir.file("data.xlsx"));
  EXPECT_TRUE(window.save());
  EXPECT_EQ(readBytes(csv), original);
  EXPECT_EQ(openWorkbook(dir.file("data.xlsx")).activeSheet().cell({2, 2}).number, 1.5);
  // From now on the source is the XLSX file, saved over without asking.
  messages->clear();
  session.workbook()->activeSheet().setCell({3, 2}, Cell::ofNumber(2));
  EXPECT_TRUE(session.modified());
  EXPECT_TRUE(window.save());
  EXPECT_TRUE(messages->messages().empty());
  EXPECT_FALSE(session.modified());
  EXPECT_EQ(suggestedXlsxPath(csv), dir.file("data (2).xlsx"));
}

// A very long text shows cut at a character boundary, ending in an ellipsis, in the cell and in
// its tooltip; the workbook keeps it whole.
TEST_F(SheetWindow, LongTextsAreElidedInTheViewOnly) {
  std::string text;
  for (int i = 0; i < 30000; ++i) text += "\xC3\xA9";  // 60,000 bytes of two-byte characters
  session.workbook()->activeSheet().setCell({1, 1}, Cell::ofText(text));
  window.model().refresh();
  const QString cell = shown(0, 0);
  EXPECT_EQ(cell.size(), 501);
  EXPECT_TRUE(cell.endsWith(QChar(0x2026)));
  EXPECT_EQ(cell.left(500), QString(500, QChar(0xE9)));
  const QString tip = window.model().data(window.model().index(0, 0), Qt::ToolTipRole).toString();
  EXPECT_LT(tip.size(), 2200);
  EXPECT_TRUE(tip.contains(QChar(0x2026)));
  EXPECT_EQ(session.workbook()->activeSheet().cell({1, 1}).text, text);
}

TEST_F(SheetWindow, AnXlsxWithFormulasIsOverwrittenOnlyWhenConfirmed) {
  Workbook book;
  book.activeSheet().setCell({1, 1}, Cell::ofNumber(2));
  saveWorkbookXlsx(book, dir.file("plain.xlsx"));
  // The same workbook with a formula in its cell.
  const std::string path = dir.file("formula.xlsx");
  {
    const std::string plain = readBytes(dir.file("plain.xlsx"));
    const io::ZipReader reader(plain);
    io::ZipWriter writer;
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                             "xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
      std::string content = reader.read(part);
      if (std::string_view(part) == "xl/worksheets/sheet1.xml") {
        const std::size_t value = content.find("<v>2</v>");
        ASSERT_NE(value, std::string::npos);
        content.insert(value, "<f>1+1</f>");
      }
      writer.add(part, std::move(content));
    }
    std::ofstream(path, std::ios::binary) << writer.finish();
  }
  ASSERT_TRUE(window.openFile(QString::fromStdString(path)));
  const std::string before = readBytes(path);
  window.setFileChoosers({}, [](const QString&) { return QString(); });
  messages->answerNext("Cancel");
  EXPECT_FALSE(window.save());
  EXPECT_THAT(messages->texts()[0], HasSubstr("holds formulas"));
  EXPECT_FALSE(window.saveTo(path));  // a scripted save over it keeps the file by default
  EXPECT_EQ(readBytes(path), before);
  messages->answerNext("Overwrite");
  EXPECT_TRUE(window.save());
  EXPECT_NE(readBytes(path), before);
}

TEST_F(SheetWindow, AMillionRowSheetOpensAsAModelOfItsRows) {
  Workbook big;
  for (std::int32_t row = 1; row <= 1000000; ++row) big.activeSheet().setCell({row, 1}, Cell::ofNumber(row, "#,##0"));
  const std::string path = dir.file("big.xlsx");
  saveWorkbookXlsx(big, path);
  ASSERT_TRUE(window.openFile(QString::fromStdString(path)));
  EXPECT_GE(window.model().rowCount(), 1000000);
  EXPECT_EQ(shown(999999, 0), "1,000,000");
  window.grid().scrollToBottom();
}

}  // namespace
}  // namespace orlenta::sheet::desktop
