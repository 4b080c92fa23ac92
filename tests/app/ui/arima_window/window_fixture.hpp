// A Box-Jenkins window on the airline series loaded through the embedded host.
#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <string>
#include <vector>

#include "app/ui/arima_window/arima_window.hpp"
#include "app/workspace.hpp"
#include "sheet/embedded_host.hpp"

namespace orlenta::app::ui::testing {

class NoChart final : public ChartLink {
 public:
  void refreshFromWorkspace() override {}
  void showLowerBand(std::span<const Slot>) override {}
};

// airline-passengers.csv: a heading row, then 144 months (dates in column A, values in B).
struct AirlineWindow {
  explicit AirlineWindow(bool withDates = false) {
    host.workbook().select({{2, withDates ? 1 : 2}, {145, 2}});
    workspace = loadWorkspace(host.host(), messages);
    window.ESTPanel->hide();
    window.IDPanel->hide();
    window.FORPanel->hide();
  }

  // The report area's lines.
  [[nodiscard]] std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (QTextBlock b = window.RichEdit1->document()->begin(); b.isValid(); b = b.next()) {
      out.push_back(b.text().toStdString());
    }
    return out;
  }

  sheet::EmbeddedHost host{std::string(ORLENTA_TEST_DATA) + "/airline-passengers.csv"};
  RecordingMessageSink messages;
  Workspace workspace;
  NoChart chart;
  text::LocaleSettings locale;
  DialogContext context{workspace, chart, messages, locale, &host.host()};
  TARIMAF window{context};
};

// The airline model of the literature on the estimation panel: log, (1)(12), MA (1)(12).
inline void enterAirlineModel(TARIMAF& w) {
  w.MAED->setText("(1)(12)");
  w.DIFED->setText("(1)(12)");
  w.LOGOK->setChecked(true);
}

}  // namespace orlenta::app::ui::testing
