// The method choice as a combo box of three entries.
#include "app/ui/arima_window/method_choice.hpp"

#include <QLabel>
#include <array>

namespace orlenta::app::ui {

namespace {

struct Entry {
  const char* caption;
  arima::FitMethod method;
};

constexpr std::array<Entry, 3> entries{{{"Conditional least squares", arima::FitMethod::css},
                                        {"Exact maximum likelihood", arima::FitMethod::ml},
                                        {"Exact ML from the conditional fit", arima::FitMethod::cssMl}}};

}  // namespace

QComboBox* methodChoice(QWidget* parent, const char* name, int left, int top) {
  auto* label = new QLabel("Method", parent);
  label->adjustSize();
  label->move(left, top);
  auto* choice = new QComboBox(parent);
  choice->setObjectName(name);
  for (const Entry& entry : entries) choice->addItem(entry.caption);
  choice->setCurrentIndex(0);
  choice->adjustSize();
  choice->move(left, top + 20);
  return choice;
}

arima::FitMethod methodOf(const QComboBox& choice) {
  const int index = choice.currentIndex();
  return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)].method
                                                                : arima::FitMethod::css;
}

void setMethod(QComboBox& choice, arima::FitMethod method) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].method == method) choice.setCurrentIndex(static_cast<int>(i));
  }
}

}  // namespace orlenta::app::ui
