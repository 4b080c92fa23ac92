// The UI layer: the replaceable message service, the event-handler guard, plain text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <stdexcept>

#include "toolkit/ui/event_guard.hpp"
#include "toolkit/ui/message_service.hpp"
#include "toolkit/ui/plain_text.hpp"

namespace orlenta::ui {
namespace {

using ::testing::ElementsAre;

TEST(MessageService, ScopesReplaceAndRestoreTheProcessService) {
  auto outer = std::make_shared<RecordingMessageService>();
  {
    ScopedMessageService outerScope(outer);
    auto inner = std::make_shared<RecordingMessageService>();
    {
      ScopedMessageService innerScope(inner);
      showInformation("T", "inner");
    }
    showWarning("T", "outer");
    EXPECT_THAT(inner->texts(), ElementsAre("inner"));
  }
  EXPECT_THAT(outer->texts(), ElementsAre("outer"));
  EXPECT_NE(dynamic_cast<DialogMessageService*>(&messageService()), nullptr);
}

TEST(MessageService, AnswersByCaptionIndexOrTheDefaultButton) {
  auto recorder = std::make_shared<RecordingMessageService>();
  ScopedMessageService scope(recorder);
  EXPECT_TRUE(confirm("T", "default OK"));
  EXPECT_FALSE(confirm("T", "default Cancel", false));
  recorder->answerNext("Cancel");
  EXPECT_FALSE(confirm("T", "by caption"));
  recorder->answerNext(std::size_t{7});  // out of range: the last button
  EXPECT_FALSE(confirm("T", "by index"));
}

TEST(MessageService, UnattendedRunsWriteToStderrAndTakeTheDefault) {
  StderrMessageService service;
  testing::internal::CaptureStderr();
  const std::size_t answer =
      service.show({MessageKind::question, "Orlenta", "Close the Trevalo Window?", {"OK", "Cancel"}, 1, 1});
  EXPECT_EQ(answer, 1u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "orlenta-sheet: question: Orlenta: Close the Trevalo Window? [Cancel]\n");
}

TEST(EventGuard, ShowsTheErrorAndKeepsItFromTheEventLoop) {
  auto recorder = std::make_shared<RecordingMessageService>();
  ScopedMessageService scope(recorder);
  EXPECT_FALSE(guarded([] { throw std::runtime_error("'abc' is not a valid integer value"); }));
  EXPECT_FALSE(guarded([] { throw 42; }));
  EXPECT_TRUE(guarded([] {}));
  int seen = 0;
  auto slot = guardedSlot([&](int value) {
    seen = value;
    throw std::invalid_argument("bad");
  });
  slot(5);
  auto noArguments = guardedSlot([&] { ++seen; });
  noArguments(true);  // a signal's argument the handler does not take
  EXPECT_EQ(seen, 6);
  EXPECT_THAT(recorder->texts(),
              ElementsAre("'abc' is not a valid integer value", "An unknown error occurred.", "bad"));
  EXPECT_EQ(recorder->messages()[0].kind, MessageKind::error);
}

TEST(PlainText, MarkupFromOutsideIsShownAsItStands) {
  QLabel label;
  setPlainText(label, plain("<b>$A$1</b> & more"));
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_EQ(label.text(), "<b>$A$1</b> & more");
  EXPECT_EQ(asRichText("<b>x</b>\ny"), "<span style=\"white-space:pre\">&lt;b&gt;x&lt;/b&gt;<br>y</span>");
  EXPECT_EQ(plain("Gr\xC3\xBC\xC3\x9F"
                  "e"),
            QString::fromUtf8("Grüße"));
}

}  // namespace
}  // namespace orlenta::ui

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
