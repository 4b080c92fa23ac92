// TForm1: two simple moving averages on the chart, the profit of their crossover rule, and the
// search of the most profitable pair of lengths.
#pragma once

#include "app/ui/dialogs/indicator_form.hpp"

class QGroupBox;
class QRadioButton;

namespace orlenta::app::ui {

class TForm1 : public IndicatorForm {
  Q_OBJECT
 public:
  explicit TForm1(DialogContext& context, std::optional<LastGraph>* lastGraph = nullptr);

  // "GO!": the search over the four range boxes.
  void BitBtn2Click();
  // "GRAPH": the two averages, the title, then the dialog closes with result OK.
  void BitBtn1Click();

  QLabel* Panel1;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QGroupBox* RadioGroup1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QLabel* Label4;
  QLineEdit* Edit3;
  QLabel* Label5;
  QLineEdit* Edit4;
  QLabel* Label6;
  QLineEdit* Edit5;
  QLabel* Label7;
  QLineEdit* Edit6;
  QLabel* Fini;
};

}  // namespace orlenta::app::ui
