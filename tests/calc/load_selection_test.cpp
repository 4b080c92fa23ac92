// Start's reading of a Calc selection through the bridge: shapes, the Value read rules, dates
// whatever the document's NullDate, and selections that are not one range.
#include "app/load_selection.hpp"

#include <gtest/gtest.h>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/util/Date.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "arima/series_input.hpp"
#include "tests/calc/calc_office.hpp"

namespace orlenta::calc::testing {
namespace {

using css::uno::UNO_QUERY_THROW;

TEST_F(CalcTest, LoadsTwoColumnsOfDatesAndValues) {
  std::vector<std::vector<Value>> rows;
  for (int i = 0; i < 50; ++i) rows.push_back({45000.0 + i, 100.0 + 0.5 * i});
  fill("B3", rows);
  select("B3:C52");
  const app::LoadedSelection loaded = app::loadSelection(*host_);
  ASSERT_TRUE(loaded.complete()) << *loaded.message;
  EXPECT_EQ(loaded.shape.nobs, 50);
  EXPECT_EQ(loaded.shape.columnCount, 2);
  EXPECT_EQ(loaded.shape.selection.address(), "$B$3:$C$52");
  EXPECT_EQ(loaded.rows.rowsRead, 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(loaded.rows.dates[static_cast<std::size_t>(i)], 45000.0 + i);
    EXPECT_EQ(loaded.rows.values[static_cast<std::size_t>(i)], 100.0 + 0.5 * i);
  }
}

// Empty cells read 0, numeric text is converted; other text and error values end the reading
// with the load's message, the rows before them kept.
TEST_F(CalcTest, ReadsCellsByTheHostsValueRules) {
  struct Case {
    const char* name;
    Value third;
    bool complete;
    double value;
  };
  const std::vector<Case> cases{{"number", 7.25, true, 7.25},
                                {"empty", "", true, 0.0},
                                {"numeric text", "'12.5", true, 12.5},
                                {"formula", "=2*3", true, 6.0},
                                {"text", "abc", false, 0.0},
                                {"error value", "=1/0", false, 0.0},
                                {"empty text of a formula", "=\"\"", false, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill("A1", {{1.0}, {2.0}, {c.third}, {4.0}});
    select("A1:A4");
    const app::LoadedSelection loaded = app::loadSelection(*host_);
    EXPECT_EQ(loaded.shape.columnCount, 1);
    if (c.complete) {
      ASSERT_TRUE(loaded.complete()) << *loaded.message;
      EXPECT_EQ(loaded.rows.values[2], c.value);
      EXPECT_EQ(loaded.rows.values[3], 4.0);
    } else {
      EXPECT_EQ(loaded.message, std::string(app::loadFailureMessage));
      EXPECT_EQ(loaded.rows.rowsRead, 2);
      ASSERT_TRUE(loaded.rows.failedRow.has_value());
      EXPECT_EQ(*loaded.rows.failedRow, 3);
      EXPECT_NE(loaded.rows.hostError.find("$A$3"), std::string::npos) << loaded.rows.hostError;
    }
  }
}

// A document counting its dates from 1 January 1904: the dates still reach the add-in as day
// serials from 30 December 1899, while plain numbers stay as they are.
TEST_F(CalcTest, ReadsDatesAsSerialsFrom1899WhateverTheNullDate) {
  const Reference<css::util::XNumberFormatsSupplier> formats(document_, UNO_QUERY_THROW);
  formats->getNumberFormatSettings()->setPropertyValue("NullDate", css::uno::Any(css::util::Date(1, 1, 1904)));
  // 2023-03-15 is serial 45000 from 1899-12-30 and 43538 from 1904-01-01.
  fill("A1", {{43538.0, 10.0}, {43539.0, 11.0}, {43540.0, 12.0}});
  const Reference<css::beans::XPropertySet> dates(activeSheet()->getCellRangeByName("A1:A3"), UNO_QUERY_THROW);
  dates->setPropertyValue("NumberFormat", css::uno::Any(application_->link()->formatKey("yyyy-mm-dd")));
  ASSERT_EQ(toUtf8(Reference<css::table::XCell>(activeSheet()->getCellByPosition(0, 0))->getFormula()), "43538");
  select("A1:B3");
  const app::LoadedSelection loaded = app::loadSelection(*host_);
  ASSERT_TRUE(loaded.complete()) << *loaded.message;
  EXPECT_EQ(loaded.rows.dates, (std::vector<double>{45000.0, 45001.0, 45002.0}));
  EXPECT_EQ(loaded.rows.values, (std::vector<double>{10.0, 11.0, 12.0}));
}

TEST_F(CalcTest, ASelectionOfSeveralAreasGivesTheLoadsMessage) {
  fill("A1", {{1.0, 0.0, 5.0}, {2.0, 0.0, 6.0}, {3.0, 0.0, 7.0}});
  select("A1:A3,C1:C3");
  const app::LoadedSelection loaded = app::loadSelection(*host_);
  EXPECT_EQ(loaded.shape.nobs, 3);
  EXPECT_EQ(loaded.shape.selection.address(), "$A$1:$A$3,$C$1:$C$3");
  EXPECT_EQ(loaded.message, std::string(app::loadFailureMessage));
  EXPECT_EQ(loaded.rows.rowsRead, 0);
  EXPECT_NE(loaded.rows.hostError.find("2 areas"), std::string::npos) << loaded.rows.hostError;
}

TEST_F(CalcTest, OneSelectedCellIsNoRange) {
  fill("A1", {{1.0}});
  select("A1");
  EXPECT_EQ(app::loadSelection(*host_).message, std::string(arima::noSeriesMessage));
}

// Reading a selection again after the user changed a cell gives the new value.
TEST_F(CalcTest, ReadsTheCellsAsTheyAreNow) {
  fill("A1", {{1.0}, {2.0}});
  select("A1:A2");
  EXPECT_EQ(app::loadSelection(*host_).rows.values[1], 2.0);
  const host::HostRange kept = host_->selection();
  EXPECT_EQ(kept.cells(2, 1).value(), 2.0);
  fill("A2", {{9.0}});
  (void)host_->version();  // any other call ends the snapshot
  EXPECT_EQ(kept.cells(2, 1).value(), 9.0);
}

}  // namespace
}  // namespace orlenta::calc::testing
