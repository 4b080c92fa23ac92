// The chart pane of the Box-Jenkins window: the picture of the last command's results in a chart
// widget, with its own context menu to print it or save it as a PNG or SVG file.
#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <utility>

#include "chart/render/picture_file.hpp"
#include "chart/widget/chart_widget.hpp"
#include "numeric/message_sink.hpp"

class QPrinter;

namespace orlenta::app::ui {

// The dialogs the pane asks the user through; tests replace them.
struct ChartPaneDialogs {
  // Sets up the printer; false when the user cancels.
  std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
  // The file to write, or an empty text when the user cancels.
  std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> chooseSaveFile;
};

// The standard print dialog and the standard save-file dialog.
ChartPaneDialogs standardChartPaneDialogs();

class ChartPane final : public QWidget {
 public:
  explicit ChartPane(MessageSink& messages, QWidget* parent = nullptr);

  // Replaces the picture by a new chart that build fills (the chart is newly made each time).
  void setPicture(const std::function<void(chart::Chart&)>& build);
  void clearPicture();
  [[nodiscard]] bool hasPicture() const { return widget_ != nullptr; }
  // The widget showing the picture, or none.
  [[nodiscard]] chart::ChartWidget* chartWidget() const { return widget_; }

  void setDialogs(ChartPaneDialogs dialogs) { dialogs_ = std::move(dialogs); }

  // The context menu's items.
  void print();
  void save(chart::PictureFileFormat format);

  QMenu* menu;
  QAction* printAction;
  QAction* savePngAction;
  QAction* saveSvgAction;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  MessageSink& messages_;
  ChartPaneDialogs dialogs_ = standardChartPaneDialogs();
  QVBoxLayout* layout_;
  chart::ChartWidget* widget_ = nullptr;
};

}  // namespace orlenta::app::ui
