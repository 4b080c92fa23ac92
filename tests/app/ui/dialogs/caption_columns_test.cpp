// The captions whose last word stands in a column beside the boxes ("FROM", "Order:"): their
// texts stay as written, and the last words end at one x in every row, at 1x and 2x fonts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <vector>

#include "app/ui/dialogs/column_caption.hpp"
#include "app/ui/dialogs/moving_average_form.hpp"
#include "app/ui/dialogs/rsi_form.hpp"
#include "app/ui/dialogs/transform_form.hpp"
#include "tests/app/ui/dialogs/dialog_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using testing::DialogTest;

TEST(ColumnCaption, SplitsOffTheLastWord) {
  EXPECT_EQ(splitLastWord("RSI Length steps       FROM"), std::make_pair(QString("RSI Length steps"), QString("FROM")));
  EXPECT_EQ(splitLastWord("Zig-Zag                   %"), std::make_pair(QString("Zig-Zag"), QString("%")));
  EXPECT_EQ(splitLastWord("Alone"), std::make_pair(QString("Alone"), QString()));
}

// The right edge of each caption's last word and the left edge of its box, in the dialog.
struct Row {
  QWidget* caption;
  QRect word;
  QLineEdit* box;
};

template <typename Caption>
Row row(Caption* caption, QLineEdit* box) {
  return {caption, caption->lastWordRect(), box};
}

void expectOneColumn(QWidget& form, const std::vector<std::function<Row()>>& rows, const char* name) {
  for (const int pointSize : {8, 16}) {
    QFont font = form.font();
    font.setPointSize(pointSize);
    form.setFont(font);
    form.show();
    form.adjustSize();
    std::vector<int> ends;
    for (const auto& make : rows) {
      const Row r = make();
      ASSERT_FALSE(r.word.isEmpty()) << name;
      const QRect word(r.caption->mapTo(&form, r.word.topLeft()), r.word.size());
      const int boxLeft = r.box->mapTo(&form, QPoint(0, 0)).x();
      EXPECT_LE(word.right(), boxLeft) << name << " " << r.caption->objectName().toStdString();
      ends.push_back(word.right());
    }
    for (const int end : ends) EXPECT_EQ(end, ends.front()) << name << " at " << pointSize << " points";
    form.hide();
  }
}

TEST(ColumnCaption, TheLastWordsLineUpInEveryDialog) {
  DialogTest t(testing::randomWalk(100, 3));
  {
    TForm1 form(t.context);
    auto* a = static_cast<ColumnCaptionLabel*>(form.Label4);
    auto* b = static_cast<ColumnCaptionLabel*>(form.Label6);
    expectOneColumn(form, {[&] { return row(a, form.Edit3); }, [&] { return row(b, form.Edit5); }}, "TForm1");
  }
  {
    TForm2 form(t.context);
    std::vector<std::function<Row()>> rows;
    for (const auto& entry :
         {std::pair{form.Label4, form.Edit4}, {form.Label6, form.Edit6}, {form.Label10, form.Edit8}}) {
      auto* label = static_cast<ColumnCaptionLabel*>(entry.first);
      auto* box = entry.second;
      rows.emplace_back([label, box] { return row(label, box); });
    }
    expectOneColumn(form, rows, "TForm2");
  }
  {
    TForm5 form(t.context);
    std::vector<std::function<Row()>> rows;
    for (const auto& entry : {std::pair{form.RadioButton1, form.Edit1},
                              {form.RadioButton2, form.Edit2},
                              {form.RadioButton3, form.Edit3},
                              {form.RadioButton5, form.Edit4}}) {
      auto* button = static_cast<ColumnCaptionRadioButton*>(entry.first);
      auto* box = entry.second;
      rows.emplace_back([button, box] { return row(button, box); });
    }
    expectOneColumn(form, rows, "TForm5");
    EXPECT_EQ(form.RadioButton1->text(), "Smooth            Order:");
  }
}

}  // namespace
}  // namespace orlenta::app::ui
