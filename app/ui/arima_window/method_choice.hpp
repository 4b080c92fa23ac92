// The "Method" choice of the estimation and forecast panels: conditional least squares (the
// default), exact maximum likelihood, or exact maximum likelihood from the conditional fit.
#pragma once

#include <QComboBox>
#include <QWidget>

#include "arima/fit_method.hpp"

namespace orlenta::app::ui {

// A "Method" label at (left, top) and the choice below it, named `name`, on the default.
QComboBox* methodChoice(QWidget* parent, const char* name, int left, int top);

arima::FitMethod methodOf(const QComboBox& choice);
void setMethod(QComboBox& choice, arima::FitMethod method);

}  // namespace orlenta::app::ui
