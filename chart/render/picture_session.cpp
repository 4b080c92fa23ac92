#include "chart/render/picture_session.hpp"

namespace orlenta::chart {

PictureSession::PictureSession() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  application_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
}

PictureSession::~PictureSession() = default;

}  // namespace orlenta::chart
