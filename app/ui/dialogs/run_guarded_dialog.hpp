// A dialog that runs long work with BackgroundRun: while the work runs, Escape, closing the window
// and done() cancel it instead of closing the dialog (the work keeps what it found so far).
#pragma once

#include <QDialog>

#include "app/ui/dialogs/background_run.hpp"

namespace orlenta::app::ui {

class RunGuardedDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;

 public Q_SLOTS:
  void done(int result) override;

 protected:
  // The dialog's run; it outlives every event the dialog gets.
  [[nodiscard]] virtual BackgroundRun& backgroundRun() = 0;

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace orlenta::app::ui
