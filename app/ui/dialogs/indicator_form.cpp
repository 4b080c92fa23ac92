#include "app/ui/dialogs/indicator_form.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/dialogs/form_look.hpp"

namespace orlenta::app::ui {

MouseMoveGroupBox::MouseMoveGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
  setMouseTracking(true);
}

void MouseMoveGroupBox::mouseMoveEvent(QMouseEvent* event) {
  Q_EMIT mouseMoved();
  QGroupBox::mouseMoveEvent(event);
}

namespace {
// The cancel button is made before the search's runner, which keeps a reference to it.
QPushButton* makeCancel(QWidget* parent) { return button(parent, "CancelSearch", QStringLiteral("Cancel")); }
}  // namespace

IndicatorForm::IndicatorForm(DialogContext& context, std::optional<LastGraph>* lastGraph)
    : RunGuardedDialog(nullptr),
      GroupBox2(new MouseMoveGroupBox(QStringLiteral("Optimize"), this)),
      CheckBox1(new QCheckBox(QStringLiteral("Optimize"), GroupBox2)),
      BitBtn2(button(GroupBox2, "BitBtn2", QStringLiteral("GO!"))),
      BitBtn1(graphButton(this)),
      Label8(plainLabel(GroupBox2, "Label8", QStringLiteral("Profits and Losses"))),
      Label9(plainLabel(GroupBox2, "Label9", QStringLiteral("000000"))),
      SearchProgress(new QProgressBar(GroupBox2)),
      CancelSearch(makeCancel(GroupBox2)),
      context_(context),
      lastGraph_(lastGraph),
      search_(*this, *CancelSearch) {
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  BitBtn2->setEnabled(false);
  setTextColor(*Label9, formColors::purple);
  setBold(*Label9);
  SearchProgress->setObjectName(QStringLiteral("SearchProgress"));
  SearchProgress->setRange(0, 1000);
  SearchProgress->setValue(0);
  SearchProgress->setTextVisible(true);
  SearchProgress->hide();
  CancelSearch->hide();
  connect(GroupBox2, &MouseMoveGroupBox::mouseMoved, this, [this] { GroupBox2MouseMove(); });
  connect(CancelSearch, &QPushButton::clicked, this, [this] { cancelSearch(); });
}

void IndicatorForm::GroupBox2MouseMove() {
  if (searching()) return;
  BitBtn2->setEnabled(CheckBox1->isChecked());
}

void IndicatorForm::setSearchBarVisible(bool visible) { SearchProgress->setVisible(visible); }

void IndicatorForm::showProgress(std::int64_t testsRun, std::int64_t total, bool cancelled) {
  const double share = total > 0 ? static_cast<double>(std::clamp<std::int64_t>(testsRun, 0, total)) / total : 0.0;
  SearchProgress->setValue(static_cast<int>(share * 1000.0));
  QString text = QString::number(testsRun) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" tests");
  if (cancelled) text += QStringLiteral(", cancelled");
  SearchProgress->setFormat(text);
  SearchProgress->update();
}

void IndicatorForm::arrangeForm(QWidget& heading, QGroupBox& parameters, QSize size) {
  auto* left = new QVBoxLayout;
  left->addWidget(&parameters, 1);
  left->addWidget(BitBtn1, 0, Qt::AlignHCenter);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 2);
  body->addWidget(GroupBox2, 3);
  auto* all = new QVBoxLayout(this);
  all->addWidget(&heading);
  all->addLayout(body, 1);
  resize(size);
}

void IndicatorForm::addEditRow(QGridLayout& grid, int row, QLabel& label, QLineEdit& edit) {
  grid.addWidget(&label, row, 0);
  grid.addWidget(&edit, row, 1);
}

void IndicatorForm::addRangeRow(QGridLayout& grid, int row, QLabel& label, QLineEdit& from, QLabel& toLabel,
                                QLineEdit& to) {
  grid.addWidget(&label, row, 0);
  grid.addWidget(&from, row, 1);
  grid.addWidget(&toLabel, row, 2);
  grid.addWidget(&to, row, 3);
}

void IndicatorForm::setInteger(QLineEdit& edit, std::int32_t value) { edit.setText(QString::number(value)); }

void IndicatorForm::recordGraph(LastGraph graph) {
  if (lastGraph_ != nullptr) *lastGraph_ = std::move(graph);
}

}  // namespace orlenta::app::ui
