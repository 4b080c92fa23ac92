#include "app/ui/dialogs/transform_form.hpp"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/apply_transform.hpp"
#include "app/dialog_defaults.hpp"
#include "app/ui/dialogs/column_caption.hpp"
#include "app/ui/dialogs/form_look.hpp"
#include "app/ui/dialogs/handler_guard.hpp"
#include "toolkit/text/conversion.hpp"
#include "toolkit/text/number_format.hpp"

namespace orlenta::app::ui {

TForm5::TForm5(DialogContext& context)
    : QDialog(nullptr),
      Panel1(headingPanel(this, QStringLiteral("DATA TRANSFORMATIONS"))),
      RadioButton1(new ColumnCaptionRadioButton(this, "RadioButton1", QStringLiteral("Smooth            Order:"))),
      Edit1(numberEdit(this, "Edit1", QString::number(smoothOrderDefault))),
      RadioButton2(new ColumnCaptionRadioButton(this, "RadioButton2", QStringLiteral("Detrend           Order:"))),
      Edit2(numberEdit(this, "Edit2", QString::number(detrendDegreeDefault))),
      RadioButton3(new ColumnCaptionRadioButton(this, "RadioButton3", QStringLiteral("Difference        Order:"))),
      Edit3(numberEdit(this, "Edit3", QString::number(differenceLagDefault))),
      RadioButton4(radioButton(this, "RadioButton4", QStringLiteral("Log the series"))),
      RadioButton5(new ColumnCaptionRadioButton(this, "RadioButton5", QStringLiteral("Zig-Zag                   %"))),
      Edit4(numberEdit(this, "Edit4", QString())),
      BitBtn1(button(this, "BitBtn1", QStringLiteral("OK"))),
      context_(context) {
  setUpForm(*this, "TForm5", QStringLiteral("Data transformations KALMO Technical Analysis for Excel"),
            formColors::light3d);
  // The zig-zag box shows its default with the user's decimal separator ("3.5" or "3,5").
  Edit4->setText(QString::fromStdString(text::formatGeneral(zigZagPercentDefault, context.locale)));
  auto* group = new QButtonGroup(this);
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5}) group->addButton(r);
  RadioButton1->setChecked(true);
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BitBtn1->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(RadioButton1, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(RadioButton2, 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(RadioButton3, 2, 0);
  grid->addWidget(Edit3, 2, 1);
  grid->addWidget(RadioButton4, 3, 0);
  grid->addWidget(RadioButton5, 4, 0);
  grid->addWidget(Edit4, 4, 1);
  grid->setColumnStretch(2, 1);
  grid->addWidget(BitBtn1, 2, 2, 2, 1, Qt::AlignCenter);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Panel1);
  all->addLayout(grid, 1);
  resize(437, 248);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TForm5::BitBtn1Click() {
  runGuarded(context_.messages, [&] {
    TransformStep step;
    if (RadioButton2->isChecked())
      step.kind = TransformKind::detrend;
    else if (RadioButton3->isChecked())
      step.kind = TransformKind::difference;
    else if (RadioButton4->isChecked())
      step.kind = TransformKind::log;
    else if (RadioButton5->isChecked())
      step.kind = TransformKind::zigzag;
    const double percent = text::strToFloat(Edit4->text().toStdString(), context_.locale);
    const std::int32_t k = integerIn(*Edit1);
    const std::int32_t p = integerIn(*Edit2);
    const std::int32_t d = integerIn(*Edit3);
    switch (step.kind) {
      case TransformKind::smooth:
        step.order = k;
        step.text = Edit1->text().toStdString();
        break;
      case TransformKind::detrend:
        step.order = p;
        step.text = Edit2->text().toStdString();
        break;
      case TransformKind::difference:
        step.order = d;
        step.text = Edit3->text().toStdString();
        break;
      case TransformKind::zigzag:
        step.percent = percent;
        step.text = Edit4->text().toStdString();
        break;
      case TransformKind::log:
        step.text = "Log the series";
        break;
    }
    applyTransform(context_.workspace, step, context_.messages, context_.locale);
    context_.chart.refreshFromWorkspace();
  });
  accept();
}

}  // namespace orlenta::app::ui
