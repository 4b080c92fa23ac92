// Runs the scripted steps one at a time from the event loop. A step that opens a modal dialog
// runs that dialog's own loop; the next steps then run inside that loop, on that dialog, until
// one of them closes it. Under quit nothing waits for a person: after the last step (or the
// first failed one) the dialogs still open are closed with Cancel before the run finishes.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "host/loader/script_options.hpp"

namespace orlenta::sheet::desktop {

class ScriptRunner {
 public:
  struct Actions {
    // Runs a step of the program's own kinds (select, start, menu, save, grab); true when done.
    std::function<bool(const ScriptStep&)> run;
    // The errors the add-in has reported so far, to tell a failed dialog step; none when empty.
    std::function<int()> errorCount;
    // After every step, whatever its kind (the window shows what the step changed).
    std::function<void()> afterStep;
    // Once, from the event loop, when the steps are over and (under quit) no dialog is open.
    std::function<void(bool failed)> finished;
  };

  ScriptRunner(std::vector<ScriptStep> steps, bool quit, Actions actions);
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Queues the first step; the event loop runs the rest.
  void start();
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] bool finished() const { return finished_; }

 private:
  void tick();
  bool runStep(const ScriptStep& step);
  bool runDialogStep(const ScriptStep& step);

  std::vector<ScriptStep> steps_;
  bool quit_;
  Actions actions_;
  std::size_t next_ = 0;
  // The dialog on top when each step still running began: a step waits for the step below it
  // unless that one has opened a dialog of its own since.
  std::vector<QPointer<QWidget>> running_;
  QPointer<QWidget> cancelled_;
  int cancelTries_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  QTimer timer_;
};

}  // namespace orlenta::sheet::desktop
