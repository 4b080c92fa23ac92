// TForm5: replaces the plotted series by one transformation of it (smoothing, detrending,
// differencing, logarithm or zig-zag), so that transformations compound.
#pragma once

#include <QDialog>

#include "app/ui/common/dialog_context.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orlenta::app::ui {

class TForm5 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm5(DialogContext& context);

  // OK: converts the four boxes, runs the selected transformation into OBSY and sets the title;
  // the dialog closes with result OK whatever happened.
  void BitBtn1Click();

  QLabel* Panel1;
  QRadioButton* RadioButton1;
  QLineEdit* Edit1;
  QRadioButton* RadioButton2;
  QLineEdit* Edit2;
  QRadioButton* RadioButton3;
  QLineEdit* Edit3;
  QRadioButton* RadioButton4;
  QRadioButton* RadioButton5;
  QLineEdit* Edit4;
  QPushButton* BitBtn1;

 private:
  DialogContext& context_;
};

}  // namespace orlenta::app::ui
