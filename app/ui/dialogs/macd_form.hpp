// TForm4: the MACD line and its envelope in the chart's lower band, the profit of their crossover
// rule, and the search over the three lengths with its running test count.
#pragma once

#include "app/ui/dialogs/indicator_form.hpp"

namespace orlenta::app::ui {

class TForm4 : public IndicatorForm {
  Q_OBJECT
 public:
  explicit TForm4(DialogContext& context, std::optional<LastGraph>* lastGraph = nullptr);

  // "GO!": announces the number of tests, then searches the six range boxes counting in ICOUNT.
  void BitBtn2Click();
  // "GRAPH": the two lines in the lower band, the title, then the dialog closes with result OK.
  void BitBtn1Click();

  QLabel* Panel1;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QLabel* Label10;
  QLineEdit* Edit7;
  QLabel* Label4;
  QLineEdit* Edit3;
  QLabel* Label5;
  QLineEdit* Edit4;
  QLabel* Label6;
  QLineEdit* Edit5;
  QLabel* Label7;
  QLineEdit* Edit6;
  QLabel* Label11;
  QLineEdit* Edit8;
  QLabel* Label12;
  QLineEdit* Edit9;
  QLabel* Fini;
  QLabel* ICOUNT;
};

}  // namespace orlenta::app::ui
