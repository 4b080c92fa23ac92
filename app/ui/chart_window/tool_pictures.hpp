// The pictures of the chart window's tool buttons and its icon, drawn as vector shapes at the
// size asked for, so they stay sharp at any screen density.
#pragma once

#include <QIcon>

namespace orlenta::app::ui {

enum class ToolPicture { sendToSheet, resetGraph, zoomIn, zoomOut, graphColors, exitWindow, windowIcon };

[[nodiscard]] QIcon toolPicture(ToolPicture picture);

}  // namespace orlenta::app::ui
