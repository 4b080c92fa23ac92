// The launcher's own small window: which Calc document it works on, Start and Quit.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <string>

#include "sheet/desktop/addin.hpp"

namespace orlenta::calc::launcher {

class LauncherWindow final : public QWidget {
  Q_OBJECT

 public:
  // insideCalc: Start is in Calc's menu too; shown: the document has a window in Calc (not so
  // in an office that runs headless).
  LauncherWindow(sheet::desktop::Addin& addin, const std::string& documentTitle, bool insideCalc, bool shown = true);

  // The macro "Start" (also what Calc's Orlenta menu and `run` with "Start" reach).
  bool runStart();
  // Quits once no dialog of the add-in is open.
  void quitWhenFree();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  sheet::desktop::Addin& addin_;
  QLabel* status_;
  QPushButton* start_;
  QTimer busyWait_;
  bool quitting_ = false;
};

}  // namespace orlenta::calc::launcher
