#include "app/ui/dialogs/column_caption.hpp"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace orlenta::app::ui {
namespace {

constexpr Qt::Alignment headAlignment = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment wordAlignment = Qt::AlignRight | Qt::AlignVCenter;

QRect rightOf(const QRect& area, const QFontMetrics& metrics, const QString& word) {
  if (word.isEmpty()) return {};
  const int width = metrics.horizontalAdvance(word);
  return QRect(area.right() - width + 1, area.top(), width, area.height());
}

}  // namespace

std::pair<QString, QString> splitLastWord(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
  if (space < 0) return {text, QString()};
  return {trimmed.left(space).trimmed(), trimmed.mid(space + 1)};
}

ColumnCaptionLabel::ColumnCaptionLabel(QWidget* parent, const char* objectName, const QString& text) : QLabel(parent) {
  setObjectName(QString::fromLatin1(objectName));
  setTextFormat(Qt::PlainText);
  setText(text);
}

QRect ColumnCaptionLabel::lastWordRect() const {
  return rightOf(contentsRect(), fontMetrics(), splitLastWord(text()).second);
}

void ColumnCaptionLabel::paintEvent(QPaintEvent* event) {
  const auto [head, word] = splitLastWord(text());
  if (word.isEmpty()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawText(contentsRect(), headAlignment, head);
  painter.drawText(lastWordRect(), wordAlignment, word);
}

ColumnCaptionRadioButton::ColumnCaptionRadioButton(QWidget* parent, const char* objectName, const QString& text)
    : QRadioButton(text, parent) {
  setObjectName(QString::fromLatin1(objectName));
}

QRect ColumnCaptionRadioButton::textRect() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
}

QRect ColumnCaptionRadioButton::lastWordRect() const {
  return rightOf(textRect(), fontMetrics(), splitLastWord(text()).second);
}

void ColumnCaptionRadioButton::paintEvent(QPaintEvent* event) {
  const auto [head, word] = splitLastWord(text());
  if (word.isEmpty()) {
    QRadioButton::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_RadioButton, option);
  const QRect area = textRect();
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, foregroundRole()));
  painter.drawText(area, headAlignment, head);
  painter.drawText(lastWordRect(), wordAlignment, word);
}

}  // namespace orlenta::app::ui
