// The host program's main window: the grid of the active sheet, sheet tabs, the selection's
// address, the File menu with recent files, and the macro "Start" on the toolbar, in the
// Macro menu and on F5. The workbook model tells the window what changed.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <string>

#include "host/loader/addin.hpp"
#include "sheet-program/host_session.hpp"
#include "sheet-program/sheet_grid_model.hpp"

class QAction;
class QLineEdit;
class QMenu;
class QTabBar;
class QTableView;

namespace orlenta::sheet::desktop {

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // unattended: scripted run; the save chooser then answers with the suggested name.
  MainWindow(HostSession& session, Addin& addin, bool unattended, QWidget* parent = nullptr);
  ~MainWindow() override;

  // File choosers (standard dialogs unless replaced, e.g. by tests): the file to open, or the
  // file to save given the suggested one; empty for Cancel.
  using OpenChooser = std::function<QString()>;
  using SaveChooser = std::function<QString(const QString& suggested)>;
  void setFileChoosers(OpenChooser open, SaveChooser save);

  // Opens the file in place of the workbook (asking about unsaved changes first when asked
  // to); a file that cannot be read is reported and the workbook left as it was.
  bool openFile(const QString& path, bool askAboutChanges = true);
  bool save();
  bool saveAs();
  // Saves to the path as XLSX; asks before writing over a source it would lose content of.
  bool saveTo(const std::string& path);
  // The macro "Start".
  bool runStart();
  // Selects "A1:B100", "$A$1:$B$100", "B:B" or "Sheet2!A1:B5"; a message and false otherwise.
  bool selectByText(const std::string& text);
  // Quits without asking about unsaved changes (a scripted run): unloads the add-in first,
  // waiting while it is busy.
  void quitWithoutAsking();

  [[nodiscard]] QTableView& grid() const { return *grid_; }
  [[nodiscard]] QTabBar& tabs() const { return *tabs_; }
  [[nodiscard]] QString addressText() const;
  [[nodiscard]] SheetGridModel& model() const { return *model_; }
  [[nodiscard]] QAction& startAction() const { return *startAction_; }

  // Brings the grid up to date with the workbook (after the add-in wrote to it).
  void refreshFromWorkbook();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildMenus();
  void onWorkbookChange(WorkbookChange change);
  void rebuildTabs();
  void showSelectionInGrid();
  void selectionFromGrid();
  void updateTitle();
  void addRecentFile(const QString& path);
  void rebuildRecentMenu();
  bool askToSaveChanges(const std::string& before);
  // Saves the workbook as XLSX at path; a failure is shown, and false.
  bool write(const std::string& path);
  void fitColumns();

  HostSession& session_;
  Addin& addin_;
  bool unattended_;
  SheetGridModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QLineEdit* addressBox_ = nullptr;
  QAction* startAction_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  OpenChooser chooseOpen_;
  SaveChooser chooseSave_;
  bool syncing_ = false;  // the window is applying a change itself
  bool askOnClose_ = true;
  bool quitWaiting_ = false;
  QTimer busyWait_;
};

}  // namespace orlenta::sheet::desktop
