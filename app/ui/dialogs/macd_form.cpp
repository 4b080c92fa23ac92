#include "app/ui/dialogs/macd_form.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/chart_titles.hpp"
#include "app/indicators.hpp"
#include "app/ui/dialogs/form_look.hpp"
#include "app/ui/dialogs/handler_guard.hpp"

namespace orlenta::app::ui {

namespace {

QString number(std::int32_t v) { return QString::number(v); }

// Fini and ICOUNT: fixed size, yellow bold on teal.
void countLabel(QLabel& label, const QString& widest) {
  setBackground(label, formColors::teal);
  setTextColor(label, formColors::yellow);
  setBold(label);
  label.setFixedSize(label.fontMetrics().horizontalAdvance(widest) + 8, label.fontMetrics().height() + 6);
  label.hide();
}

}  // namespace

TForm4::TForm4(DialogContext& context, std::optional<LastGraph>* lastGraph)
    : IndicatorForm(context, lastGraph),
      Panel1(headingPanel(this, QStringLiteral("MACD"))),
      GroupBox1(new QGroupBox(QStringLiteral("MACD"), this)),
      Label1(plainLabel(GroupBox1, "Label1", QStringLiteral("First Moving Average Length"))),
      Edit1(numberEdit(GroupBox1, "Edit1", number(macdIndicator.defaults.first))),
      Label2(plainLabel(GroupBox1, "Label2", QStringLiteral("Second Moving Average Length"))),
      Edit2(numberEdit(GroupBox1, "Edit2", number(macdIndicator.defaults.second))),
      Label10(plainLabel(GroupBox1, "Label10", QStringLiteral("Envelope Moving Average Length"))),
      Edit7(numberEdit(GroupBox1, "Edit7", number(macdIndicator.defaults.envelope))),
      Label4(plainLabel(GroupBox2, "Label4", QStringLiteral("First Moving Average steps       FROM"))),
      Edit3(numberEdit(GroupBox2, "Edit3", number(macdIndicator.searchDefaults[0].from))),
      Label5(plainLabel(GroupBox2, "Label5", QStringLiteral("TO"))),
      Edit4(numberEdit(GroupBox2, "Edit4", number(macdIndicator.searchDefaults[0].to))),
      Label6(plainLabel(GroupBox2, "Label6", QStringLiteral("Second Moving Average steps FROM"))),
      Edit5(numberEdit(GroupBox2, "Edit5", number(macdIndicator.searchDefaults[1].from))),
      Label7(plainLabel(GroupBox2, "Label7", QStringLiteral("TO"))),
      Edit6(numberEdit(GroupBox2, "Edit6", number(macdIndicator.searchDefaults[1].to))),
      Label11(plainLabel(GroupBox2, "Label11", QStringLiteral("Envelope Moving Average steps FROM"))),
      Edit8(numberEdit(GroupBox2, "Edit8", number(macdIndicator.searchDefaults[2].from))),
      Label12(plainLabel(GroupBox2, "Label12", QStringLiteral("TO"))),
      Edit9(numberEdit(GroupBox2, "Edit9", number(macdIndicator.searchDefaults[2].to))),
      Fini(plainLabel(GroupBox2, "Fini", QString())),
      ICOUNT(plainLabel(GroupBox2, "ICOUNT", QString())) {
  setUpForm(*this, "TForm4", QStringLiteral("Entry KALMO Excel Technical Analysis for MACD"));
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  countLabel(*Fini, QStringLiteral("Running 99999999999 tests Now Testing "));
  countLabel(*ICOUNT, QStringLiteral("99999999999"));

  auto* graph = new QGridLayout(GroupBox1);
  addEditRow(*graph, 0, *Label1, *Edit1);
  addEditRow(*graph, 1, *Label2, *Edit2);
  addEditRow(*graph, 2, *Label10, *Edit7);
  graph->setRowStretch(3, 1);

  auto* search = new QGridLayout(GroupBox2);
  search->addWidget(CheckBox1, 0, 0);
  search->addWidget(BitBtn2, 0, 1, 1, 3);
  addRangeRow(*search, 1, *Label4, *Edit3, *Label5, *Edit4);
  addRangeRow(*search, 2, *Label6, *Edit5, *Label7, *Edit6);
  addRangeRow(*search, 3, *Label11, *Edit8, *Label12, *Edit9);
  search->addWidget(Label8, 4, 0);
  search->addWidget(Label9, 4, 1, 1, 3);
  auto* counts = new QHBoxLayout;
  counts->addWidget(Fini);
  counts->addWidget(ICOUNT);
  counts->addStretch(1);
  search->addLayout(counts, 5, 0, 1, 4);
  search->addWidget(CancelSearch, 6, 2, 1, 2);
  search->setRowStretch(7, 1);

  arrangeForm(*Panel1, *GroupBox1, {682, 330});

  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm4::BitBtn2Click() {
  Fini->show();
  ICOUNT->show();
  runGuarded(context_.messages, [&] {
    const std::array<IntRange, 3> ranges{{{integerIn(*Edit3), integerIn(*Edit4)},
                                          {integerIn(*Edit5), integerIn(*Edit6)},
                                          {integerIn(*Edit8), integerIn(*Edit9)}}};
    const std::int64_t total = saturatedProduct(saturatedProduct(ranges[0].size(), ranges[1].size()), ranges[2].size());
    Fini->setText(QString::fromStdString(macdSearchAnnouncement(total)));
    const auto show = [this](const MacdLengths& best, const std::string& label) {
      setInteger(*Edit1, best.first);
      setInteger(*Edit2, best.second);
      setInteger(*Edit7, best.envelope);
      Label9->setText(QString::fromStdString(label));
    };
    const auto count = [this](std::int64_t testsRun) {
      if (testsRun > 0) ICOUNT->setText(QString::number(testsRun));
    };

    const auto result = runCoreSearch<MacdLengths>(
        [&](MessageSink& messages, const SearchControl<MacdLengths>& control) {
          return macdIndicator.search(context_.workspace, ranges, {}, messages, context_.locale, control);
        },
        [&](const SearchOutcome<MacdLengths>& o) {
          count(o.testsRun);
          if (o.best) show(*o.best, macdSearchProfitLabel(o.bestProfit, context_.locale));
        });
    if (result.outcome.best) show(result.boxes, result.label);
    count(result.outcome.testsRun);
  });
}

void TForm4::BitBtn1Click() {
  Fini->hide();
  runGuarded(context_.messages, [&] {
    const MacdLengths lengths{integerIn(*Edit1), integerIn(*Edit2), integerIn(*Edit7)};
    Workspace& w = context_.workspace;
    macdIndicator.graph(w, lengths, context_.messages, context_.locale);
    context_.chart.showLowerBand(macdIndicator.lines);
    context_.chart.refreshFromWorkspace();
    recordGraph(drawnGraph(w, lengths, macdIndicator.backtest(w, lengths, context_.messages)));
  });
  accept();
}

}  // namespace orlenta::app::ui
