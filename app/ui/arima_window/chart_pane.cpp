#include "app/ui/arima_window/chart_pane.hpp"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

namespace orlenta::app::ui {

namespace {

// A picture file needs some room: a pane squeezed flat is saved at its preferred size.
QSize pictureSize(const chart::ChartWidget& widget) {
  const QSize size = widget.size();
  return size.width() >= 100 && size.height() >= 100 ? size : widget.sizeHint();
}

}  // namespace

ChartPaneDialogs standardChartPaneDialogs() {
  ChartPaneDialogs dialogs;
  dialogs.choosePrinter = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  dialogs.chooseSaveFile = [](QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
  };
  return dialogs;
}

ChartPane::ChartPane(MessageSink& messages, QWidget* parent)
    : QWidget(parent), messages_(messages), layout_(new QVBoxLayout(this)) {
  setObjectName("chartPane");
  layout_->setContentsMargins(0, 0, 0, 0);
  menu = new QMenu(this);
  printAction = menu->addAction("Print...");
  savePngAction = menu->addAction("Save as PNG...");
  saveSvgAction = menu->addAction("Save as SVG...");
  connect(printAction, &QAction::triggered, this, [this] { print(); });
  connect(savePngAction, &QAction::triggered, this, [this] { save(chart::PictureFileFormat::png); });
  connect(saveSvgAction, &QAction::triggered, this, [this] { save(chart::PictureFileFormat::svg); });
}

void ChartPane::setPicture(const std::function<void(chart::Chart&)>& build) {
  auto widget = std::make_unique<chart::ChartWidget>();
  widget->setObjectName("chartWidget");
  build(widget->chart());
  clearPicture();
  widget_ = widget.release();
  layout_->addWidget(widget_);  // the layout gives the widget to the pane
  widget_->refresh();
}

void ChartPane::clearPicture() {
  delete widget_;
  widget_ = nullptr;
}

void ChartPane::print() {
  if (widget_ == nullptr) return;
  QPrinter printer(QPrinter::HighResolution);
  if (!dialogs_.choosePrinter(printer, this)) return;
  widget_->print(printer);
  if (printer.printerState() == QPrinter::Error) messages_.showMessage("The chart could not be printed.");
}

void ChartPane::save(chart::PictureFileFormat format) {
  if (widget_ == nullptr) return;
  const bool png = format == chart::PictureFileFormat::png;
  QString path = dialogs_.chooseSaveFile(this, png ? "Save Chart as PNG" : "Save Chart as SVG",
                                         png ? "PNG pictures (*.png)" : "SVG pictures (*.svg)");
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += png ? ".png" : ".svg";
  try {
    chart::writePictureFile(widget_->chart(), path, format, pictureSize(*widget_),
                            png ? widget_->devicePixelRatioF() : 1.0);
  } catch (const chart::PictureFileError& error) {
    messages_.showMessage(error.what());
  }
  widget_->refresh();  // the file's layout may differ from the widget's
}

void ChartPane::contextMenuEvent(QContextMenuEvent* event) {
  if (widget_ == nullptr) return;
  menu->exec(event->globalPos());
}

}  // namespace orlenta::app::ui
