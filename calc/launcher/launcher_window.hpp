// The launcher's own small window: which Calc document it works on, Start and Quit.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "host/loader/addin.hpp"

namespace orlenta::calc::launcher {

class LauncherWindow final : public QWidget {
  Q_OBJECT

 public:
  // shown: the document has a window in Calc (not so in an office that runs headless).
  LauncherWindow(sheet::desktop::Addin& addin, std::string documentTitle, bool shown = true);

  // Says that Calc's menu bar holds Orlenta / Start too.
  void setStartInCalcMenu(bool inMenu);

  // Whether the office still answers; asked around Start.
  void setOfficeCheck(std::function<bool()> alive) { officeAlive_ = std::move(alive); }

  // The macro "Start" (also what Calc's Orlenta menu and `run` with "Start" reach). Once the
  // office has ended, the window says so and Start says that it cannot reach it.
  bool runStart();
  // Quits once no dialog of the add-in is open.
  void quitWhenFree();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void describe();
  [[nodiscard]] bool officeGone();

  sheet::desktop::Addin& addin_;
  std::string documentTitle_;
  bool shown_;
  bool inMenu_ = false;
  bool officeLost_ = false;
  std::function<bool()> officeAlive_;
  QLabel* status_;
  QPushButton* start_;
  QTimer busyWait_;
};

}  // namespace orlenta::calc::launcher
