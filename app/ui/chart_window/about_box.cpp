#include "app/ui/chart_window/about_box.hpp"

#include <unistd.h>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/ui/chart_window/tool_pictures.hpp"
#include "toolkit/text/number_format.hpp"
#include "toolkit/ui/plain_text.hpp"

namespace orlenta::app::ui {

std::string labInfoText(const std::string& version, const std::string& operatingSystem) {
  return "You are using Excel " + version + "\nRunning under " + operatingSystem;
}

std::string physMemText(std::uint64_t totalBytes, const text::LocaleSettings& locale) {
  // Whole kilobytes and the rest apart: exact for any size.
  // NOLINTNEXTLINE(bugprone-integer-division)
  const double kilobytes = static_cast<double>(totalBytes / 1024) + static_cast<double>(totalBytes % 1024) / 1024.0;
  return text::formatPicture("\"Total Memory : \"#,###\" KB\"", kilobytes, locale);
}

std::uint64_t machineTotalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

namespace {

QLabel* label(QWidget* parent, const char* name, QRect place) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setGeometry(place);
  return l;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(298, 238);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(8, 8, 282, 185);

  ProgramIcon = label(panel, "ProgramIcon", {16, 16, 32, 32});
  ProgramIcon->setPixmap(toolPicture(ToolPicture::windowIcon).pixmap(QSize(32, 32), devicePixelRatioF()));

  ProductName = label(panel, "ProductName", {88, 16, 180, 24});
  QFont product("Modern");
  product.setStyleHint(QFont::Decorative);
  product.setPixelSize(19);
  product.setBold(true);
  product.setItalic(true);
  ProductName->setFont(product);
  orlenta::ui::setPlainText(*ProductName, "Trevalo");

  Version = label(panel, "Version", {88, 40, 180, 18});
  QFont version = font();
  version.setPixelSize(12);
  version.setBold(true);
  Version->setFont(version);
  orlenta::ui::setPlainText(*Version, "Beta Version");

  LabInfo = label(panel, "LabInfo", {8, 96, 257, 33});
  LabInfo->setWordWrap(true);
  PhysMem = label(panel, "PhysMem", {8, 144, 265, 21});

  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(111, 204, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

}  // namespace orlenta::app::ui
