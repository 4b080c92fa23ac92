/*
 * Keeps the grid, the sheet tabs and the address box in step with the workbook. What the user does
 * in them is written to the workbook, whose change listener then calls back to update the widgets;
 * syncing_ marks the window's own updates so that the widgets' signals don't run in a circle. Cell
 * contents are brought up to date separately, after the macro, when the window becomes active and
 * when screen updating changes. Closing waits until the add-in is idle, asks about unsaved
 * changes, and unloads the add-in before the window goes.
 */
#include "sheet-program/main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "sheet/a1_address.hpp"
#include "toolkit/ui/event_guard.hpp"
#include "toolkit/ui/message_service.hpp"
#include "toolkit/ui/plain_text.hpp"

namespace orlenta::sheet::desktop {
namespace {

constexpr const char* programTitle = "Orlenta Sheet";
constexpr int maxRecentFiles = 8;
const char* const recentKey = "recentFiles";

QString fromUtf8(const std::string& text) { return ui::plain(text); }
std::string toUtf8(const QString& text) { return text.toUtf8().toStdString(); }

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// Builds the widgets first, then connects the signals, then fills everything from the workbook.
// The session and the add-in are held by reference and must outlive the window.
MainWindow::MainWindow(HostSession& session, Addin& addin, bool unattended, QWidget* parent)
    : QMainWindow(parent), session_(session), addin_(addin), unattended_(unattended) {
  setObjectName("SheetWindow");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* addressRow = new QWidget(central);
  auto* addressLayout = new QHBoxLayout(addressRow);
  addressLayout->setContentsMargins(4, 3, 4, 3);
  addressBox_ = new QLineEdit(addressRow);
  addressBox_->setObjectName("addressBox");
  addressBox_->setToolTip("The selection's address; type a range such as A1:B100 and press Enter to select it");
  // The widest address on a full-size sheet sets the limits: the box takes at least half its width
  // and at most all of it, plus 24 pixels of room.
  addressBox_->setMinimumWidth(addressBox_->fontMetrics().horizontalAdvance("$XFD$1048576:$XFD$1048576") / 2 + 24);
  addressBox_->setMaximumWidth(addressBox_->fontMetrics().horizontalAdvance("$XFD$1048576:$XFD$1048576") + 24);
  addressLayout->addWidget(addressBox_);
  addressLayout->addStretch(1);
  layout->addWidget(addressRow);

  // The model shares the session's workbook object; this stays valid across opening and clearing
  // because the session replaces only the contents.
  model_ = new SheetGridModel(session_.workbook(), text::settingsFromUserLocale(), this);
  grid_ = new QTableView(central);
  grid_->setObjectName("grid");
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setWordWrap(false);
  grid_->setCornerButtonEnabled(false);
  QHeaderView* rows = grid_->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  rows->setDefaultAlignment(Qt::AlignCenter);
  grid_->horizontalHeader()->setDefaultSectionSize(grid_->fontMetrics().horizontalAdvance("0") * 12);
  grid_->horizontalHeader()->setHighlightSections(true);
  layout->addWidget(grid_, 1);

  tabs_ = new QTabBar(central);
  tabs_->setObjectName("sheetTabs");
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setExpanding(false);
  tabs_->setDocumentMode(true);
  layout->addWidget(tabs_);
  setCentralWidget(central);

  buildMenus();
  statusBar()->showMessage("Ready");

  // The listener captures this window, so it has to be removed before the window is gone;
  // closeEvent and the destructor both do so.
  session_.workbook()->setChangeListener([this](WorkbookChange change) { onWorkbookChange(change); });
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would be to the old one.
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          ui::guardedSlot([this](const QItemSelection&, const QItemSelection&) { selectionFromGrid(); }));
  // A reset clears the grid's selection, while the workbook still has its own; this puts it back.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    // A new model state needs the selection model's signal again.
    showSelectionInGrid();
  });
  connect(tabs_, &QTabBar::currentChanged, this, ui::guardedSlot([this](int index) {
            // The index is -1 when the last tab goes. While syncing_ is set the tab bar is only
            // following the workbook, and writing back would change the active sheet.
            if (syncing_ || index < 0) return;
            session_.workbook()->setActiveSheet(static_cast<std::size_t>(index));
          }));
  connect(addressBox_, &QLineEdit::returnPressed, this, ui::guardedSlot([this] {
            if (selectByText(toUtf8(addressBox_->text().trimmed()))) grid_->setFocus();
          }));
  // Started by closeEvent when the add-in is busy: looks every 200 ms and closes again once it is
  // idle. quitWaiting_ is reset first, so that a dialog opened in the meantime is announced anew.
  busyWait_.setInterval(200);
  connect(&busyWait_, &QTimer::timeout, this, [this] {
    if (addin_.busy()) return;
    busyWait_.stop();
    quitWaiting_ = false;
    close();
  });

  chooseOpen_ = [this] {
    return QFileDialog::getOpenFileName(this, "Open Workbook", QString(),
                                        "Workbooks (*.xlsx *.xlsm *.ods *.fods *.csv *.txt);;All files (*)");
  };
  // An unattended run has nobody to answer a dialog and takes the suggested name. Otherwise an
  // empty string stands for Cancel.
  chooseSave_ = [this](const QString& suggested) {
    if (unattended_) return suggested;
    QFileDialog dialog(this, "Save Workbook As", suggested, "XLSX workbook (*.xlsx)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("xlsx");
    dialog.selectFile(suggested);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
  };

  // The model filled itself in its constructor, before the modelReset connection existed, so the
  // first state is shown by hand.
  rebuildTabs();
  showSelectionInGrid();
  updateTitle();
  const QSize screen =
      QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->availableSize() : QSize(1280, 800);
  // At most nine tenths of the screen: 1280 x 800 allows 1152 x 720 and gives 1100 x 720, while
  // 1000 x 600 gives 900 x 540.
  resize(std::min(1100, screen.width() * 9 / 10), std::min(720, screen.height() * 9 / 10));
}

// Needed besides the same step in closeEvent, since a window can be destroyed without being
// closed; the workbook belongs to the session and would otherwise call into a dead window.
MainWindow::~MainWindow() { session_.workbook()->setChangeListener(nullptr); }

void MainWindow::setFileChoosers(OpenChooser open, SaveChooser save) {
  chooseOpen_ = std::move(open);
  chooseSave_ = std::move(save);
}

// Creates recentMenu_ and startAction_, which other methods use without a null check, so it has to
// run in the constructor. rebuildRecentMenu comes last because it fills the menu made here.
void MainWindow::buildMenus() {
  QStyle* look = style();
  QMenu* file = menuBar()->addMenu("&File");
  QAction* open = file->addAction(look->standardIcon(QStyle::SP_DialogOpenButton), "&Open...");
  open->setObjectName("openAction");
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, ui::guardedSlot([this] {
            // Asked before the file chooser appears, so openFile is told not to ask a second time.
            if (!askToSaveChanges("opening another workbook")) return;
            const QString path = chooseOpen_ ? chooseOpen_() : QString();
            if (!path.isEmpty()) openFile(path, false);
          }));
  recentMenu_ = file->addMenu("Open &Recent");
  recentMenu_->setObjectName("recentMenu");
  file->addSeparator();
  QAction* saveAction = file->addAction(look->standardIcon(QStyle::SP_DialogSaveButton), "&Save");
  saveAction->setObjectName("saveAction");
  saveAction->setShortcut(QKeySequence::Save);
  connect(saveAction, &QAction::triggered, this, ui::guardedSlot([this] { save(); }));
  QAction* saveAsAction = file->addAction("Save &As...");
  saveAsAction->setObjectName("saveAsAction");
  saveAsAction->setShortcut(QKeySequence::SaveAs);
  connect(saveAsAction, &QAction::triggered, this, ui::guardedSlot([this] { saveAs(); }));
  file->addSeparator();
  QAction* quit = file->addAction("&Quit");
  quit->setObjectName("quitAction");
  quit->setShortcut(QKeySequence::Quit);
  quit->setMenuRole(QAction::QuitRole);
  connect(quit, &QAction::triggered, this, &QWidget::close);

  QMenu* macro = menuBar()->addMenu("&Macro");
  startAction_ = macro->addAction(look->standardIcon(QStyle::SP_MediaPlay), "&Start");
  startAction_->setObjectName("startAction");
  startAction_->setShortcut(QKeySequence(Qt::Key_F5));
  startAction_->setShortcutContext(Qt::WindowShortcut);
  startAction_->setToolTip("Start (F5): chart the selected range in Orlenta");
  connect(startAction_, &QAction::triggered, this, ui::guardedSlot([this] { runStart(); }));

  QToolBar* tools = addToolBar("Standard");
  tools->setObjectName("toolbar");
  tools->setMovable(false);
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tools->addAction(open);
  tools->addAction(saveAction);
  tools->addSeparator();
  tools->addAction(startAction_);
  rebuildRecentMenu();
}

QString MainWindow::addressText() const { return addressBox_->text(); }

// False means that the user cancelled or the file was not opened. The session reads the file
// before replacing anything, so after an error the title and the recent files still fit the
// workbook.
bool MainWindow::openFile(const QString& path, bool askAboutChanges) {
  if (askAboutChanges && !askToSaveChanges("opening another workbook")) return false;
  try {
    session_.open(toUtf8(path));
  } catch (const std::exception& error) {
    ui::showError(programTitle, std::string("The workbook was not opened.\n\n") + error.what());
    return false;
  }
  fitColumns();
  // Uses the session's path rather than the argument: it is normally absolute, so one file reached
  // by different relative paths gets one entry.
  addRecentFile(fromUtf8(session_.source()->path));
  statusBar()->showMessage("Opened " + fromUtf8(fileName(session_.source()->path)));
  updateTitle();
  return true;
}

// Returns true only if the workbook was really written; askToSaveChanges relies on this to stop a
// close or an open after a cancelled or failed save.
bool MainWindow::save() {
  const auto& source = session_.source();
  if (!source) return saveAs();
  if (const auto reason = reasonNotToOverwrite(*source)) {
    // Overwriting is offered for an XLSX source alone. A CSV or ODS file would get XLSX content
    // under its old name, so there the choice is a new name or Cancel.
    const bool canOverwrite = source->kind == WorkbookFileKind::xlsx;
    ui::Message question{ui::MessageKind::question,
                         programTitle,
                         *reason + "\n\nSave the workbook as XLSX under a new name?",
                         canOverwrite ? std::vector<std::string>{"Save As...", "Overwrite", "Cancel"}
                                      : std::vector<std::string>{"Save As...", "Cancel"},
                         0,
                         canOverwrite ? 2u : 1u};
    const std::size_t answer = ui::messageService().show(question);
    if (answer == 0) return saveAs();
    // Answers are button positions. With three buttons 1 is Overwrite and 2 is Cancel, with two
    // buttons 1 is Cancel; hence the test of canOverwrite together with the answer.
    if (!(canOverwrite && answer == 1)) return false;
  }
  return write(std::string(source->path));  // a copy: saving replaces the source
}

bool MainWindow::saveAs() {
  QString suggested;
  if (const auto& source = session_.source()) {
    // The source's own path is suggested only when writing over it loses nothing; otherwise a name
    // not yet taken, such as "data.xlsx" for "data.csv".
    suggested =
        fromUtf8(source->kind == WorkbookFileKind::xlsx && source->notKept.empty() ? source->path
                                                                                   : suggestedXlsxPath(source->path));
  } else {
    suggested = QDir::current().absoluteFilePath("Book1.xlsx");
  }
  const QString chosen = chooseSave_ ? chooseSave_(suggested) : QString();
  if (chosen.isEmpty()) return false;
  std::string path = toUtf8(chosen);
  // Added before saveTo looks at the disk, so that its overwrite check sees the real target:
  // "report" is checked and written as "report.xlsx".
  if (std::filesystem::path(path).extension().empty()) path += ".xlsx";
  return saveTo(path);
}

bool MainWindow::saveTo(const std::string& path) {
  const auto& source = session_.source();
  std::error_code ec;
  // Compares the files, not the spelling of the paths, so a relative path or a link to the source
  // is recognised. The error code keeps a failed lookup from throwing; it then counts as a
  // different file.
  if (source && std::filesystem::exists(path, ec) && std::filesystem::equivalent(path, source->path, ec)) {
    // save() asks its own question and goes straight to write(), so this one appears for a path
    // that was chosen or passed in, not on top of the other.
    if (const auto reason = reasonNotToOverwrite(*source)) {
      const std::size_t answer = ui::messageService().show({ui::MessageKind::question,
                                                            programTitle,
                                                            *reason + "\n\nWrite over it anyway?",
                                                            {"Overwrite", "Keep It"},
                                                            1,
                                                            1});
      if (answer != 0) {
        ui::showWarning(programTitle, "The workbook was not saved: '" + fileName(path) + "' was kept as it is.");
        return false;
      }
    }
  }
  if (!write(path)) return false;
  // Read after the write, when the session's source is already the new file.
  addRecentFile(fromUtf8(session_.source()->path));
  return true;
}

// The common last step of save() and saveTo(). It turns exceptions into a message and false, and
// asks nothing, so callers must have settled the overwrite question before.
bool MainWindow::write(const std::string& path) {
  try {
    session_.saveAs(path);
  } catch (const std::exception& error) {
    ui::showError(programTitle, std::string("The workbook was not saved.\n\n") + error.what());
    return false;
  }
  statusBar()->showMessage("Saved " + fromUtf8(fileName(path)));
  updateTitle();
  return true;
}

bool MainWindow::runStart() {
  const bool ran = addin_.start();
  // Done whatever start() returned, because a run that failed may have written cells before it
  // stopped.
  refreshFromWorkbook();
  return ran;
}

// Both the sheet name and the range are checked before anything is changed, so bad input leaves
// the active sheet and the selection as they were.
bool MainWindow::selectByText(const std::string& text) {
  const SheetRangeText parts = splitSheetName(text);
  std::optional<std::size_t> sheet;
  if (parts.sheet) {
    sheet = session_.workbook()->findSheet(*parts.sheet);
    if (!sheet) {
      ui::showWarning(programTitle, "There is no sheet named '" + *parts.sheet + "'.");
      return false;
    }
  }
  const auto range = parseRangeAddress(parts.range);
  if (!range) {
    ui::showWarning(programTitle, "'" + parts.range + "' is not a range such as A1:B100.");
    return false;
  }
  // The sheet is switched first, so that the selection that follows applies to it. Without a sheet
  // name the active sheet stays.
  if (sheet && *sheet != session_.workbook()->activeSheetIndex()) session_.workbook()->setActiveSheet(*sheet);
  session_.workbook()->select(*range);
  return true;
}

// askOnClose_ stays false, so the later close() from busyWait_ doesn't ask either if the add-in is
// busy now.
void MainWindow::quitWithoutAsking() {
  askOnClose_ = false;
  close();
}

void MainWindow::refreshFromWorkbook() {
  // While screen updating is off the grid and the title are left alone; the screenUpdating notice
  // calls this method again and catches up.
  if (!session_.workbook()->screenUpdating()) return;
  model_->refresh();
  updateTitle();
}

void MainWindow::onWorkbookChange(WorkbookChange change) {
  switch (change) {
    case WorkbookChange::sheets:
      rebuildTabs();
      break;
    case WorkbookChange::activeSheet:
    case WorkbookChange::replaced:
      rebuildTabs();
      // The model's reset leads through modelReset to showSelectionInGrid, so the selection needs
      // no call of its own here.
      model_->showActiveSheet();
      break;
    case WorkbookChange::selection:
      // syncing_ is set when selectionFromGrid caused this notice; the grid then already shows the
      // selection, and setting it again would disturb a drag in progress.
      if (!syncing_) showSelectionInGrid();
      break;
    case WorkbookChange::screenUpdating:
      refreshFromWorkbook();
      break;
  }
  updateTitle();
}

void MainWindow::rebuildTabs() {
  // The old value is kept and put back instead of plain false, so a call from inside another
  // synchronised step doesn't end that step's protection early.
  const bool wasSyncing = std::exchange(syncing_, true);
  const Workbook& workbook = *session_.workbook();
  while (tabs_->count() > static_cast<int>(workbook.sheetCount())) tabs_->removeTab(tabs_->count() - 1);
  // Existing tabs are renamed in place and missing ones added, after surplus ones went from the
  // end. Adding, removing and selecting tabs can emit currentChanged, which syncing_ keeps from
  // the workbook.
  for (std::size_t i = 0; i < workbook.sheetCount(); ++i) {
    const QString name = fromUtf8(workbook.sheet(i).name());
    if (static_cast<int>(i) < tabs_->count()) {
      tabs_->setTabText(static_cast<int>(i), name);
    } else {
      tabs_->addTab(name);
    }
  }
  if (workbook.sheetCount() > 0) tabs_->setCurrentIndex(static_cast<int>(workbook.activeSheetIndex()));
  syncing_ = wasSyncing;
}

void MainWindow::showSelectionInGrid() {
  const Range selection = session_.workbook()->selection();
  addressBox_->setText(fromUtf8(absoluteAddress(selection)));
  const bool wasSyncing = std::exchange(syncing_, true);
  // Rows and columns must exist before they are indexed: beyond the model's size index() gives an
  // invalid index and nothing would be selected.
  model_->ensureShows(selection);
  // The workbook counts from 1, the grid from 0: B3:C5 becomes rows 2 to 4 and columns 1 to 2.
  // Whole columns cover the rows the model holds at the moment.
  const int top = selection.wholeColumns ? 0 : selection.topLeft.row - 1;
  const int bottom = selection.wholeColumns ? model_->rowCount() - 1 : selection.bottomRight.row - 1;
  const QModelIndex first = model_->index(top, selection.topLeft.column - 1);
  const QModelIndex last = model_->index(std::min(bottom, model_->rowCount() - 1),
                                         std::min(selection.bottomRight.column, model_->columnCount()) - 1);
  QItemSelectionModel* selecting = grid_->selectionModel();
  // NoUpdate moves the current cell without touching the selection; the next call then replaces
  // the selection in one step.
  selecting->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  selecting->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
  // Before the window has its size the grid would scroll the selection to its top row.
  if (grid_->isVisible()) grid_->scrollTo(first);
  syncing_ = wasSyncing;
}

void MainWindow::selectionFromGrid() {
  if (syncing_) return;
  const QItemSelection selection = grid_->selectionModel()->selection();
  // -1 means nothing found yet. The loop forms the smallest rectangle around the parts, since a
  // selection can consist of several ranges.
  int top = -1, left = -1, bottom = -1, right = -1;
  for (const QItemSelectionRange& part : selection) {
    top = top < 0 ? part.top() : std::min(top, part.top());
    left = left < 0 ? part.left() : std::min(left, part.left());
    bottom = std::max(bottom, part.bottom());
    right = std::max(right, part.right());
  }
  // With nothing selected the current cell stands in for the selection; without one either, the
  // workbook keeps the selection it has.
  if (top < 0) {
    const QModelIndex current = grid_->selectionModel()->currentIndex();
    if (!current.isValid()) return;
    top = bottom = current.row();
    left = right = current.column();
  }
  // Back to counting from 1: rows 2 to 4 and columns 1 to 2 become B3:C5.
  Range range{{top + 1, left + 1}, {bottom + 1, right + 1}, false};
  // A column header's click selects every row the grid holds: the whole columns.
  if (top == 0 && bottom == model_->rowCount() - 1 && model_->rowCount() > 1) range.wholeColumns = true;
  const bool wasSyncing = std::exchange(syncing_, true);
  session_.workbook()->select(range);
  syncing_ = wasSyncing;
  // onWorkbookChange skips showSelectionInGrid during this call, so the address box is set here,
  // from the selection the workbook now holds.
  addressBox_->setText(fromUtf8(absoluteAddress(session_.workbook()->selection())));
}

void MainWindow::updateTitle() {
  const auto& source = session_.source();
  const QString name = source ? fromUtf8(fileName(source->path)) : QString("Book1");
  // Qt replaces "[*]" by its mark for unsaved changes when windowModified is set, and hides it
  // otherwise.
  setWindowTitle(name + "[*] - " + programTitle);
  setWindowModified(session_.modified());
}

void MainWindow::fitColumns() {
  const auto used = session_.workbook()->activeSheet().usedRange();
  if (!used) return;
  const int minimum = grid_->horizontalHeader()->defaultSectionSize();
  // For a used range B2:D10 the loop runs over grid columns 1 to 3, that is B to D. Stopping at
  // the 40th column bounds the time spent on a wide sheet.
  for (int column = used->topLeft.column - 1; column < std::min(used->bottomRight.column, 40); ++column) {
    grid_->resizeColumnToContents(column);
    // With a default width of 84, contents of 30 pixels give 84, 100 give 108 and 400 give 336:
    // never below the default nor above four times it.
    grid_->setColumnWidth(column, std::clamp(grid_->columnWidth(column) + 8, minimum, minimum * 4));
  }
}

void MainWindow::addRecentFile(const QString& path) {
  QSettings settings;
  QStringList recent = settings.value(recentKey).toStringList();
  // Removing the path before putting it in front moves a known file to the top instead of listing
  // it twice; the oldest entries then drop off beyond maxRecentFiles.
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > maxRecentFiles) recent.removeLast();
  settings.setValue(recentKey, recent);
  rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu() {
  recentMenu_->clear();
  const QStringList recent = QSettings().value(recentKey).toStringList();
  for (int i = 0; i < recent.size(); ++i) {
    const QString& path = recent[i];
    // The number is filled in before the name, so a "%1" or "%2" within a file name is not taken
    // for a placeholder. "&" makes the number the entry's access key.
    QAction* item = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    item->setToolTip(path);
    // The path is captured by value, as the list it comes from ends with this method. openFile
    // asks about unsaved changes here, by its default argument.
    connect(item, &QAction::triggered, this, ui::guardedSlot([this, path] { openFile(path); }));
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

// True means the caller may go on: nothing had changed, the changes are discarded, or they were
// saved. Cancel, or Save that doesn't end in a written file, gives false.
bool MainWindow::askToSaveChanges(const std::string& before) {
  if (!session_.modified()) return true;
  const auto& source = session_.source();
  const std::string name = source ? fileName(source->path) : "Book1";
  const std::size_t answer = ui::messageService().show({ui::MessageKind::question,
                                                        programTitle,
                                                        "Save the changes to '" + name + "' before " + before + "?",
                                                        {"Save", "Discard", "Cancel"},
                                                        0,
                                                        2});
  if (answer == 2) return false;
  return answer == 1 || save();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (addin_.busy()) {
    event->ignore();
    // Further attempts to close while waiting are refused silently; the message appears once and
    // one timer runs.
    if (!quitWaiting_) {
      quitWaiting_ = true;
      ui::showInformation(programTitle, "A dialog of Orlenta is open: the program quits once it is closed.");
      busyWait_.start();
    }
    return;
  }
  bool accept = true;
  ui::guarded([&] { accept = !askOnClose_ || askToSaveChanges("quitting"); });
  if (!accept) {
    event->ignore();
    return;
  }
  // The add-in takes leave and closes its windows while the host and its window still exist.
  addin_.unload();
  // Follows the unloading, so that changes the add-in makes to the workbook while it leaves still
  // reach the window.
  session_.workbook()->setChangeListener(nullptr);
  event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
  // Coming back from another window, such as one of the add-in's, is a moment when cells may have
  // changed; the model does nothing if the sheet's revision is the same.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshFromWorkbook();
  QMainWindow::changeEvent(event);
}

}  // namespace orlenta::sheet::desktop
