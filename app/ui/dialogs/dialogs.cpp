#include "app/ui/dialogs/dialogs.hpp"

#include <QDialog>

#include "app/ui/dialogs/backtest_report_window.hpp"
#include "app/ui/dialogs/macd_form.hpp"
#include "app/ui/dialogs/moving_average_form.hpp"
#include "app/ui/dialogs/rsi_form.hpp"
#include "app/ui/dialogs/transform_form.hpp"
#include "app/ui/dialogs/walk_forward_form.hpp"

namespace orlenta::app::ui {

int runMovingAverageDialog(DialogContext& context, std::optional<LastGraph>& lastGraph) {
  TForm1 form(context, &lastGraph);
  form.resize(form.width(), movingAverageDialogHeight);
  return form.exec();
}

int runRsiDialog(DialogContext& context, std::optional<LastGraph>& lastGraph) {
  TForm2 form(context, &lastGraph);
  return form.exec();
}

int runMacdDialog(DialogContext& context, std::optional<LastGraph>& lastGraph) {
  TForm4 form(context, &lastGraph);
  return form.exec();
}

int runTransformDialog(DialogContext& context) {
  TForm5 form(context);
  return form.exec();
}

int runBacktestReport(DialogContext& context, const std::optional<LastGraph>& lastGraph) {
  if (!lastGraph) {
    context.messages.showMessage(noGraphMessage);
    return QDialog::Rejected;
  }
  BacktestReportWindow window(*lastGraph, context.locale, &context);
  return window.exec();
}

int runWalkForwardDialog(DialogContext& context, const std::optional<LastGraph>& lastGraph) {
  WalkForwardForm form(context, lastGraph);
  return form.exec();
}

}  // namespace orlenta::app::ui
