#include "app/ui/dialogs/run_guarded_dialog.hpp"

#include <QCloseEvent>
#include <QKeyEvent>

namespace orlenta::app::ui {

void RunGuardedDialog::done(int result) {
  if (backgroundRun().running()) {
    backgroundRun().requestCancel();
    return;
  }
  QDialog::done(result);
}

void RunGuardedDialog::keyPressEvent(QKeyEvent* event) {
  if (backgroundRun().running()) {
    if (event->key() == Qt::Key_Escape) backgroundRun().requestCancel();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void RunGuardedDialog::closeEvent(QCloseEvent* event) {
  if (backgroundRun().running()) {
    backgroundRun().requestCancel();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace orlenta::app::ui
