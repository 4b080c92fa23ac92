#include "app/ui/dialogs/moving_average_form.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/chart_titles.hpp"
#include "app/indicators.hpp"
#include "app/ui/dialogs/form_look.hpp"
#include "app/ui/dialogs/handler_guard.hpp"

namespace orlenta::app::ui {

namespace {
QString number(std::int32_t v) { return QString::number(v); }
}  // namespace

TForm1::TForm1(DialogContext& context, std::optional<LastGraph>* lastGraph)
    : IndicatorForm(context, lastGraph),
      Panel1(headingPanel(this, QStringLiteral("MOVING AVERAGES"))),
      GroupBox1(new QGroupBox(QStringLiteral("Moving Averages"), this)),
      Label1(plainLabel(GroupBox1, "Label1", QStringLiteral("First Moving Average Length"))),
      Edit1(numberEdit(GroupBox1, "Edit1", number(movingAveragesIndicator.defaults.first))),
      Label2(plainLabel(GroupBox1, "Label2", QStringLiteral("Second Moving Average Length"))),
      Edit2(numberEdit(GroupBox1, "Edit2", number(movingAveragesIndicator.defaults.second))),
      RadioGroup1(new QGroupBox(QStringLiteral("Type"), GroupBox1)),
      RadioButton1(new QRadioButton(QStringLiteral("Simple Moving Average"), RadioGroup1)),
      RadioButton2(new QRadioButton(QStringLiteral("Exponential Moving Average"), RadioGroup1)),
      RadioButton3(new QRadioButton(QStringLiteral("Adaptive Moving Average"), RadioGroup1)),
      Label4(plainLabel(GroupBox2, "Label4", QStringLiteral("First Moving Average steps       FROM"))),
      Edit3(numberEdit(GroupBox2, "Edit3", number(movingAveragesIndicator.searchDefaults[0].from))),
      Label5(plainLabel(GroupBox2, "Label5", QStringLiteral("TO"))),
      Edit4(numberEdit(GroupBox2, "Edit4", number(movingAveragesIndicator.searchDefaults[0].to))),
      Label6(plainLabel(GroupBox2, "Label6", QStringLiteral("Second Moving Average steps FROM"))),
      Edit5(numberEdit(GroupBox2, "Edit5", number(movingAveragesIndicator.searchDefaults[1].from))),
      Label7(plainLabel(GroupBox2, "Label7", QStringLiteral("TO"))),
      Edit6(numberEdit(GroupBox2, "Edit6", number(movingAveragesIndicator.searchDefaults[1].to))),
      Fini(plainLabel(GroupBox2, "Fini", QStringLiteral("Done..."))) {
  setUpForm(*this, "TForm1", QStringLiteral("Entry KALMO Excel Technical Analysis for Moving Averages"),
            formColors::silver);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
  RadioButton1->setChecked(true);
  RadioButton2->setEnabled(false);
  RadioButton3->setEnabled(false);
  setTextColor(*Fini, formColors::yellow);
  setBold(*Fini);
  Fini->hide();

  auto* types = new QVBoxLayout(RadioGroup1);
  types->addWidget(RadioButton1);
  types->addWidget(RadioButton2);
  types->addWidget(RadioButton3);

  auto* graph = new QGridLayout(GroupBox1);
  addEditRow(*graph, 0, *Label1, *Edit1);
  addEditRow(*graph, 1, *Label2, *Edit2);
  graph->addWidget(RadioGroup1, 2, 0, 1, 2);
  graph->setRowStretch(3, 1);

  auto* search = new QGridLayout(GroupBox2);
  search->addWidget(CheckBox1, 0, 0);
  search->addWidget(BitBtn2, 0, 1, 1, 3);
  addRangeRow(*search, 1, *Label4, *Edit3, *Label5, *Edit4);
  addRangeRow(*search, 2, *Label6, *Edit5, *Label7, *Edit6);
  search->addWidget(Label8, 3, 0);
  search->addWidget(Label9, 3, 1, 1, 3);
  search->addWidget(Fini, 4, 0);
  search->addWidget(SearchProgress, 5, 0, 1, 2);
  search->addWidget(CancelSearch, 5, 2, 1, 2);
  search->setRowStretch(6, 1);

  arrangeForm(*Panel1, *GroupBox1, {640, 320});

  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm1::BitBtn2Click() {
  runGuarded(context_.messages, [&] {
    const std::array<IntRange, 2> ranges{
        {{integerIn(*Edit3), integerIn(*Edit4)}, {integerIn(*Edit5), integerIn(*Edit6)}}};
    const std::int64_t total = saturatedProduct(ranges[0].size(), ranges[1].size());
    const auto show = [this](const MovingAverageLengths& best, const std::string& label) {
      setInteger(*Edit1, best.first);
      setInteger(*Edit2, best.second);
      Label9->setText(QString::fromStdString(label));
    };

    const auto result = runSearchWithBar<MovingAverageLengths>(
        total,
        [&](MessageSink& messages, const SearchControl<MovingAverageLengths>& control) {
          return movingAveragesIndicator.search(context_.workspace, ranges, {}, messages, context_.locale, control);
        },
        show);
    Fini->show();
  });
}

void TForm1::BitBtn1Click() {
  Fini->hide();
  runGuarded(context_.messages, [&] {
    const MovingAverageLengths lengths{integerIn(*Edit1), integerIn(*Edit2)};
    Workspace& w = context_.workspace;
    movingAveragesIndicator.graph(w, lengths, context_.messages, context_.locale);
    context_.chart.refreshFromWorkspace();
    recordGraph(drawnGraph(w, lengths, movingAveragesIndicator.backtest(w, lengths, context_.messages)));
  });
  accept();
}

}  // namespace orlenta::app::ui
