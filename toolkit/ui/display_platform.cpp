#include "toolkit/ui/display_platform.hpp"

#include <cstdlib>

namespace orlenta::ui {
namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string choosePlatform(bool unattended) {
  if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) return {};
  if (unattended) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return {};
  }
  return "no display: run under a desktop, or set QT_QPA_PLATFORM=offscreen for scripted runs";
}

}  // namespace orlenta::ui
