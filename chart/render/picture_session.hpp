// What drawing pictures needs in a program without windows: a QGuiApplication, on Qt's offscreen
// platform when no display is available (QT_QPA_PLATFORM unset and neither DISPLAY nor
// WAYLAND_DISPLAY set). Make one only when pictures are drawn, so that other runs start fast.
#pragma once

#include <QGuiApplication>
#include <array>
#include <memory>

namespace orlenta::chart {

class PictureSession {
 public:
  PictureSession();
  ~PictureSession();
  PictureSession(const PictureSession&) = delete;
  PictureSession& operator=(const PictureSession&) = delete;

 private:
  int argc_ = 1;
  std::array<char, 16> name_{"orlenta-batch"};
  std::array<char*, 2> argv_{name_.data(), nullptr};
  std::unique_ptr<QGuiApplication> application_;  // none when the program already has one
};

}  // namespace orlenta::chart
