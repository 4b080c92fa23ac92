#include "calc/launcher/launcher_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "toolkit/ui/message_service.hpp"

namespace orlenta::calc::launcher {

LauncherWindow::LauncherWindow(sheet::desktop::Addin& addin, std::string documentTitle, bool shown)
    : addin_(addin),
      documentTitle_(std::move(documentTitle)),
      shown_(shown),
      status_(new QLabel(this)),
      start_(new QPushButton("Start", this)) {
  setObjectName("OrlentaCalcLauncher");
  setWindowTitle("Orlenta for LibreOffice Calc");
  status_->setObjectName("Status");
  status_->setTextFormat(Qt::PlainText);
  describe();
  auto* quit = new QPushButton("Quit", this);
  start_->setObjectName("Start");
  quit->setObjectName("Quit");
  start_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(start_);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  connect(start_, &QPushButton::clicked, this, [this] { runStart(); });
  connect(quit, &QPushButton::clicked, this, [this] { quitWhenFree(); });
  busyWait_.setInterval(200);
  connect(&busyWait_, &QTimer::timeout, this, [this] {
    if (!addin_.busy()) {
      busyWait_.stop();
      close();
    }
  });
}

void LauncherWindow::setStartInCalcMenu(bool inMenu) {
  inMenu_ = inMenu;
  describe();
}

void LauncherWindow::describe() {
  const std::string what = shown_
                               ? "Select 1 or 2 columns there, then Start" +
                                     std::string(inMenu_ ? " (here or from Calc's menu Orlenta / Start)." : ".")
                               : "LibreOffice runs without windows (headless): the document is open in it, not shown.\n"
                                 "Select with orlenta-calc --select RANGE, then Start.";
  status_->setText(QString::fromStdString("Working on \"" + documentTitle_ + "\" in LibreOffice Calc.\n" + what));
}

bool LauncherWindow::officeGone() {
  if (!officeLost_ && officeAlive_ && !officeAlive_()) {
    officeLost_ = true;
    status_->setText(QString::fromStdString("LibreOffice has ended: \"" + documentTitle_ +
                                            "\" cannot be reached any more.\nQuit, and run orlenta-calc again."));
  }
  return officeLost_;
}

bool LauncherWindow::runStart() {
  if (officeGone()) {
    ui::showError("Orlenta",
                  "LibreOffice has ended: Start cannot reach it. Quit, and run orlenta-calc again to reconnect.");
    return false;
  }
  const bool started = addin_.start();
  // An office lost during Start: back to an idle window that says so.
  return !officeGone() && started;
}

void LauncherWindow::quitWhenFree() {
  if (addin_.busy()) {
    busyWait_.start();
    return;
  }
  close();
}

void LauncherWindow::closeEvent(QCloseEvent* event) {
  if (addin_.busy()) {
    // A dialog of the add-in is open: quit once it closes.
    event->ignore();
    busyWait_.start();
    return;
  }
  // The add-in takes leave while the session with Calc still exists.
  addin_.unload();
  event->accept();
  QApplication::quit();
}

}  // namespace orlenta::calc::launcher
