// The runner of scripted steps: the steps after one that opens a modal dialog run on that dialog
// inside its loop; under quit a dialog left open is cancelled; attended, a message box is
// waited for, never scripted.
#include "host/loader/script_runner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "toolkit/ui/message_service.hpp"

namespace orlenta::sheet::desktop {
namespace {

using ::testing::ElementsAre;
using Kind = ScriptStep::Kind;

// A dialog with a captioned box, OK and Cancel, run modally by the step "menu Dialog".
struct Recorder {
  std::vector<std::string> calls;
  std::shared_ptr<ui::RecordingMessageService> messages = std::make_shared<ui::RecordingMessageService>();
  ui::ScopedMessageService scope{messages};

  bool run(const ScriptStep& step) {
    if (step.kind == Kind::menu && step.argument == "Dialog") {
      QDialog dialog;
      dialog.setWindowTitle("Test");
      auto* layout = new QVBoxLayout(&dialog);
      auto* row = new QHBoxLayout;
      row->addWidget(new QLabel("Length:", &dialog));
      auto* edit = new QLineEdit("10", &dialog);
      edit->setObjectName("Edit1");
      row->addWidget(edit);
      layout->addLayout(row);
      auto* ok = new QPushButton("&OK", &dialog);
      auto* cancel = new QPushButton("Cancel", &dialog);
      layout->addWidget(ok);
      layout->addWidget(cancel);
      QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
      QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
      const int result = dialog.exec();
      calls.push_back(std::string(result == QDialog::Accepted ? "accepted " : "rejected ") +
                      edit->text().toStdString());
      return true;
    }
    if (step.kind == Kind::menu && step.argument == "Box") {
      QMessageBox box(QMessageBox::Information, "Orlenta", "Answer me", QMessageBox::Ok);
      QTimer::singleShot(200, &box, [&box] { box.accept(); });  // the person answers
      box.exec();
      calls.emplace_back("answered");
      return true;
    }
    calls.push_back(step.argument);
    return true;
  }

  // Runs the steps to their end; the outcome: failed or not.
  bool runAll(std::vector<ScriptStep> steps, bool quit) {
    QEventLoop loop;
    std::optional<bool> failed;
    ScriptRunner::Actions actions;
    actions.run = [this](const ScriptStep& step) { return run(step); };
    actions.finished = [&](bool f) {
      failed = f;
      loop.quit();
    };
    ScriptRunner runner(std::move(steps), quit, std::move(actions));
    runner.start();
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a safety net only
    if (!failed) loop.exec();
    EXPECT_TRUE(failed.has_value()) << "the run did not finish";
    return failed.value_or(true);
  }
};

TEST(ScriptRunner, StepsAfterADialogRunOnItThenOnTheWindowBelow) {
  Recorder r;
  EXPECT_FALSE(r.runAll({{Kind::menu, "Dialog"}, {Kind::set, "Length=42"}, {Kind::press, "OK"}, {Kind::menu, "after"}},
                        true));
  EXPECT_THAT(r.calls, ElementsAre("accepted 42", "after"));
}

TEST(ScriptRunner, UnderQuitADialogLeftOpenOrAFailedStepEndsWithCancel) {
  Recorder r;
  EXPECT_FALSE(r.runAll({{Kind::menu, "Dialog"}, {Kind::set, "Edit1=7"}}, true));
  EXPECT_TRUE(r.runAll({{Kind::menu, "Dialog"}, {Kind::press, "Frobnicate"}, {Kind::menu, "never"}}, true));
  EXPECT_THAT(r.calls, ElementsAre("rejected 7", "rejected 10"));
  ASSERT_EQ(r.messages->texts().size(), 1u);
  EXPECT_THAT(r.messages->texts()[0], ::testing::HasSubstr("--press Frobnicate: There is no button \"Frobnicate\""));
}

TEST(ScriptRunner, AttendedAMessageBoxIsWaitedForNotScripted) {
  Recorder r;
  EXPECT_FALSE(r.runAll({{Kind::menu, "Box"}, {Kind::menu, "after"}}, false));
  EXPECT_THAT(r.calls, ElementsAre("answered", "after"));
}

}  // namespace
}  // namespace orlenta::sheet::desktop
