// Plain text everywhere: texts from users, files or the host (addresses, names, messages) are
// shown as they stand. Qt reads text that looks like markup ("<b>") as rich text in labels,
// tool tips and message boxes unless told otherwise; these helpers tell it.
#pragma once

#include <QString>
#include <string_view>

class QLabel;
class QWidget;

namespace orlenta::ui {

// UTF-8 to QString.
[[nodiscard]] QString plain(std::string_view utf8);
// Sets the label's text and makes it plain for good.
void setPlainText(QLabel& label, const QString& text);
// A tool tip that shows the text as it stands.
void setPlainToolTip(QWidget& widget, const QString& text);
// The text escaped for places that only take rich text.
[[nodiscard]] QString asRichText(const QString& text);

}  // namespace orlenta::ui
