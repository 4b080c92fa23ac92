// The window system a Qt program starts on: the user's display when there is one; without one,
// the offscreen platform for an unattended run, and otherwise a message that says what to do
// (Qt itself aborts the program when it finds no display).
#pragma once

#include <string>

namespace orlenta::ui {

// Empty when Qt can start: a display is set (DISPLAY or WAYLAND_DISPLAY), QT_QPA_PLATFORM names a
// platform, or the run is unattended (QT_QPA_PLATFORM is then set to offscreen). Otherwise the
// message for the user, and the program ends with status 2.
[[nodiscard]] std::string choosePlatform(bool unattended);

}  // namespace orlenta::ui
