// Captions of the form "RSI Length steps       FROM" or "Smooth            Order:", whose spaces
// were meant to put the last word in a column beside the boxes. The text stays as it is; the
// last word is drawn against the right edge of the caption, so that in a column of rows the
// last words line up whatever the font.
#pragma once

#include <QLabel>
#include <QRadioButton>
#include <utility>

namespace orlenta::app::ui {

// The text before its last word (trailing spaces dropped) and the last word; the whole text and
// an empty word when it has a single word.
[[nodiscard]] std::pair<QString, QString> splitLastWord(const QString& text);

class ColumnCaptionLabel final : public QLabel {
 public:
  ColumnCaptionLabel(QWidget* parent, const char* objectName, const QString& text);
  // Where the last word is drawn, in the widget's coordinates (empty when there is none).
  [[nodiscard]] QRect lastWordRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class ColumnCaptionRadioButton final : public QRadioButton {
 public:
  ColumnCaptionRadioButton(QWidget* parent, const char* objectName, const QString& text);
  [[nodiscard]] QRect lastWordRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] QRect textRect() const;
};

}  // namespace orlenta::app::ui
