// TForm2: the relative strength index in the chart's lower band with its two levels, the profit of
// the level rule, and the search over the length and the two levels.
#pragma once

#include "app/ui/dialogs/indicator_form.hpp"

namespace orlenta::app::ui {

class TForm2 : public IndicatorForm {
  Q_OBJECT
 public:
  explicit TForm2(DialogContext& context, std::optional<LastGraph>* lastGraph = nullptr);

  // "GO!": the search over the six range boxes.
  void BitBtn2Click();
  // "GRAPH": the RSI and its levels in the lower band, the title, then the dialog closes with OK.
  void BitBtn1Click();

  QLabel* Panel1;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QLineEdit* Edit1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QLabel* Label3;
  QLineEdit* Edit3;
  QCheckBox* CheckBox2;
  QLabel* Label4;
  QLineEdit* Edit4;
  QLabel* Label5;
  QLineEdit* Edit5;
  QLabel* Label6;
  QLineEdit* Edit6;
  QLabel* Label7;
  QLineEdit* Edit7;
  QLabel* Label10;
  QLineEdit* Edit8;
  QLabel* Label11;
  QLineEdit* Edit9;
  QLabel* Label12;
};

}  // namespace orlenta::app::ui
