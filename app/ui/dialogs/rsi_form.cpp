#include "app/ui/dialogs/rsi_form.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/chart_titles.hpp"
#include "app/indicators.hpp"
#include "app/ui/dialogs/form_look.hpp"
#include "app/ui/dialogs/handler_guard.hpp"

namespace orlenta::app::ui {

namespace {
QString number(std::int32_t v) { return QString::number(v); }
}  // namespace

TForm2::TForm2(DialogContext& context, std::optional<LastGraph>* lastGraph)
    : IndicatorForm(context, lastGraph),
      Panel1(headingPanel(this, QStringLiteral("Relative Strength Index"))),
      GroupBox1(new QGroupBox(QStringLiteral("Relative Strength Index"), this)),
      Label1(plainLabel(GroupBox1, "Label1", QStringLiteral("RSI Length"))),
      Edit1(numberEdit(GroupBox1, "Edit1", number(rsiIndicator.defaults.length))),
      Label2(plainLabel(GroupBox1, "Label2", QStringLiteral("Top Level"))),
      Edit2(numberEdit(GroupBox1, "Edit2", number(rsiIndicator.defaults.top))),
      Label3(plainLabel(GroupBox1, "Label3", QStringLiteral("Bottom Level"))),
      Edit3(numberEdit(GroupBox1, "Edit3", number(rsiIndicator.defaults.bottom))),
      CheckBox2(new QCheckBox(QStringLiteral("RSI needs to Reverse"), GroupBox2)),
      Label4(plainLabel(GroupBox2, "Label4", QStringLiteral("RSI Length steps                       FROM"))),
      Edit4(numberEdit(GroupBox2, "Edit4", number(rsiIndicator.searchDefaults[0].from))),
      Label5(plainLabel(GroupBox2, "Label5", QStringLiteral("TO"))),
      Edit5(numberEdit(GroupBox2, "Edit5", number(rsiIndicator.searchDefaults[0].to))),
      Label6(plainLabel(GroupBox2, "Label6", QStringLiteral("Top Level steps                         FROM"))),
      Edit6(numberEdit(GroupBox2, "Edit6", number(rsiIndicator.searchDefaults[1].from))),
      Label7(plainLabel(GroupBox2, "Label7", QStringLiteral("TO"))),
      Edit7(numberEdit(GroupBox2, "Edit7", number(rsiIndicator.searchDefaults[1].to))),
      Label10(plainLabel(GroupBox2, "Label10", QStringLiteral("Bottom Level steps                     FROM"))),
      Edit8(numberEdit(GroupBox2, "Edit8", number(rsiIndicator.searchDefaults[2].from))),
      Label11(plainLabel(GroupBox2, "Label11", QStringLiteral("TO"))),
      Edit9(numberEdit(GroupBox2, "Edit9", number(rsiIndicator.searchDefaults[2].to))),
      Label12(plainLabel(GroupBox2, "Label12", QStringLiteral("Done..."))) {
  setUpForm(*this, "TForm2", QStringLiteral("Entry KALMO Excel Technical Analysis for Relative Strength Index"),
            formColors::silver);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setEnabled(false);
  CheckBox2->setToolTip(QStringLiteral("Not implemented yet"));
  setTextColor(*Label12, formColors::yellow);
  setBold(*Label12);
  Label12->hide();

  auto* graph = new QGridLayout(GroupBox1);
  addEditRow(*graph, 0, *Label1, *Edit1);
  addEditRow(*graph, 1, *Label2, *Edit2);
  addEditRow(*graph, 2, *Label3, *Edit3);
  graph->setRowStretch(3, 1);

  auto* search = new QGridLayout(GroupBox2);
  search->addWidget(CheckBox1, 0, 0);
  search->addWidget(BitBtn2, 0, 1, 1, 3);
  search->addWidget(CheckBox2, 1, 0, 1, 4);
  addRangeRow(*search, 2, *Label4, *Edit4, *Label5, *Edit5);
  addRangeRow(*search, 3, *Label6, *Edit6, *Label7, *Edit7);
  addRangeRow(*search, 4, *Label10, *Edit8, *Label11, *Edit9);
  search->addWidget(Label8, 5, 0);
  search->addWidget(Label9, 5, 1, 1, 3);
  search->addWidget(Label12, 6, 0);
  search->addWidget(SearchProgress, 7, 0, 1, 2);
  search->addWidget(CancelSearch, 7, 2, 1, 2);
  search->setRowStretch(8, 1);

  arrangeForm(*Panel1, *GroupBox1, {659, 330});

  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm2::BitBtn2Click() {
  runGuarded(context_.messages, [&] {
    const std::array<IntRange, 3> ranges{{{integerIn(*Edit4), integerIn(*Edit5)},
                                          {integerIn(*Edit6), integerIn(*Edit7)},
                                          {integerIn(*Edit8), integerIn(*Edit9)}}};
    const std::int64_t total = saturatedProduct(saturatedProduct(ranges[0].size(), ranges[1].size()), ranges[2].size());
    const auto show = [this](const RsiParameters& best, const std::string& label) {
      setInteger(*Edit1, best.length);
      setInteger(*Edit2, best.top);
      setInteger(*Edit3, best.bottom);
      Label9->setText(QString::fromStdString(label));
    };

    const auto result = runSearchWithBar<RsiParameters>(
        total,
        [&](MessageSink& messages, const SearchControl<RsiParameters>& control) {
          return rsiIndicator.search(context_.workspace, ranges, {}, messages, context_.locale, control);
        },
        show);
    Label12->show();
  });
}

void TForm2::BitBtn1Click() {
  Label12->hide();
  runGuarded(context_.messages, [&] {
    const RsiParameters parameters{integerIn(*Edit1), integerIn(*Edit2), integerIn(*Edit3)};
    Workspace& w = context_.workspace;
    rsiIndicator.graph(w, parameters, context_.messages, context_.locale);
    context_.chart.showLowerBand(rsiIndicator.lines);
    context_.chart.refreshFromWorkspace();
    recordGraph(drawnGraph(w, parameters, rsiIndicator.backtest(w, parameters, context_.messages)));
  });
  accept();
}

}  // namespace orlenta::app::ui
