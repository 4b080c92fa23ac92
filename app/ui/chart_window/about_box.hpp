// The About box: product name, version, the host and system line and the machine's memory.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "toolkit/text/locale_settings.hpp"

class QLabel;
class QPushButton;

namespace orlenta::app::ui {

// "You are using Excel " + version + a line feed + "Running under " + operatingSystem.
[[nodiscard]] std::string labInfoText(const std::string& version, const std::string& operatingSystem);
// "Total Memory : 65,536 KB": bytes / 1024 rounded, grouped with the locale's thousands separator.
[[nodiscard]] std::string physMemText(std::uint64_t totalBytes, const text::LocaleSettings& locale);
// The machine's physical memory in bytes (0 when it cannot be read).
[[nodiscard]] std::uint64_t machineTotalMemory();

class TAboutBox final : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* LabInfo = nullptr;
  QLabel* PhysMem = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace orlenta::app::ui
