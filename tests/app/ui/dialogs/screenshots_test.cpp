// Pictures of each dialog for looking at (not compared): the output folder gets <form>_dpr1.png and
// <form>_dpr2.png, the second rendered at twice the pixel density; under QT_SCALE_FACTOR the names
// say so.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "app/ui/dialogs/backtest_report_window.hpp"
#include "app/ui/dialogs/macd_form.hpp"
#include "app/ui/dialogs/moving_average_form.hpp"
#include "app/ui/dialogs/rsi_form.hpp"
#include "app/ui/dialogs/transform_form.hpp"
#include "app/ui/dialogs/walk_forward_form.hpp"
#include "tests/app/ui/dialogs/dialog_fixture.hpp"

namespace orlenta::app::ui {
namespace {

using testing::DialogTest;
using testing::randomWalk;

void save(QWidget& w, const QString& name) {
  QDir().mkpath(ORLENTA_TEST_OUTPUT_DIR);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  const QString base = QStringLiteral(ORLENTA_TEST_OUTPUT_DIR) + "/" + name + (scale.isEmpty() ? "" : "_scale" + scale);
  w.show();
  const QPixmap native = w.grab();
  EXPECT_TRUE(native.save(base + "_dpr" + QString::number(native.devicePixelRatio()) + ".png"));
  QPixmap twice(w.size() * 2);
  twice.setDevicePixelRatio(2.0);
  twice.fill(Qt::white);
  w.render(&twice);
  EXPECT_TRUE(twice.save(base + "_rendered_dpr2.png"));
  w.hide();
}

TEST(Screenshots, EveryDialog) {
  DialogTest t(randomWalk(2000, 51));
  std::optional<LastGraph> last;
  {
    TForm1 form(t.context, &last);
    form.resize(form.width(), 280);
    form.Fini->show();
    save(form, "TForm1");
  }
  {
    TForm2 form(t.context, &last);
    form.Label12->show();
    save(form, "TForm2");
  }
  {
    TForm4 form(t.context, &last);
    form.CheckBox1->setChecked(true);
    form.BitBtn2->setEnabled(true);
    form.BitBtn2Click();
    save(form, "TForm4_after_search");
    form.BitBtn1Click();
  }
  {
    TForm5 form(t.context);
    save(form, "TForm5");
  }
  ASSERT_TRUE(last);
  {
    BacktestReportWindow window(*last, t.locale);
    save(window, "BacktestReport");
  }
  {
    WalkForwardForm form(t.context, last);
    save(form, "WalkForward_before_run");
    form.RunClick();
    save(form, "WalkForward");
  }
}

// The RSI dialog while its search runs: the progress bar and Cancel, every other input greyed.
TEST(Screenshots, SearchInProgress) {
  DialogTest t(randomWalk(400000, 52));
  TForm2 form(t.context);
  form.show();
  form.Edit5->setText("60");
  QTimer::singleShot(200, [&] {
    save(form, "TForm2_searching");
    form.show();
    form.cancelSearch();
  });
  form.BitBtn2Click();
  EXPECT_FALSE(form.searching());
}

}  // namespace
}  // namespace orlenta::app::ui
