// Model description lines of the estimation and forecast reports.
#include "arima/reports/model_description.hpp"

#include <string>

#include "arima/reports/report_lines.hpp"
#include "toolkit/text/format.hpp"

namespace orlenta::arima {

// Writes the opening lines of a model report from two sources: the factor texts are echoed as
// typed, while the constant, transformation and back-forecast lines follow the prepared model.
// Each call appends exactly nine lines, and the worksheet export picks them out by position, so
// adding, dropping or reordering a line here shifts its cells.
void appendModelDescription(ReportSink& report, std::string_view title, std::string_view rangeLabel,
                            std::string_view address, const ModelPanelTexts& texts, const ArimaModel& model,
                            const text::LocaleSettings& locale) {
  report.appendLine(std::string(title) + "\n");
  report.appendLine(std::string(rangeLabel) + std::string(address) + "\n");
  report.appendLine("MODEL DESCRIPTION : \n");
  report.appendLine("AutoRegressive Factor(s) : " + texts.arText);
  report.appendLine("Moving Average Factor(s) : " + texts.maText);
  report.appendLine("Differencing   Factor(s) : " + texts.difText + "\n");
  report.appendLine(model.hasConstant == 1 ? "CONSTANT IS ESTIMATED. \n" : "NO CONSTANT. \n");
  report.appendLine(transformationText(model.logTransform == 1) + "\n");
  // A length of 0 or less is reported as conditional least squares. The minus sign belongs to the
  // format text, so a length of 12 prints as -12.
  if (model.backcastLength < 1) {
    report.appendLine("CONDITIONAL LEAST SQUARES.\n");
  } else {
    report.appendLine(text::formatText("BACK-FORECASTING START : -%d\n", {std::int64_t{model.backcastLength}}, locale));
  }
}

}  // namespace orlenta::arima
