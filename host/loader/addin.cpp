/*
 * Loads the add-in library into the running program with dlopen and drives it through entry points
 * looked up by name. Until load() succeeds, Start, menu items and grabbing are refused with a
 * warning that quotes problem_, the reason left by the last load or unload. The entry points sit
 * together in entries_, filled once the add-in's own load hook has succeeded and emptied before
 * its unload hook runs. Start and menu items are judged by comparing the add-in's error count
 * before and after the call.
 */
#include "host/loader/addin.hpp"

#include <dlfcn.h>

#include <QCoreApplication>
#include <array>

#include "host/scoped_flag.hpp"
#include "toolkit/ui/message_service.hpp"

namespace orlenta::sheet::desktop {
namespace {

#ifndef ORLENTA_ADDIN_FOLDER
#error "ORLENTA_ADDIN_FOLDER (the add-in's installed folder, relative to the programs') is set by cmake/Install.cmake"
#endif

constexpr const char* libraryName = "liborlenta.so";
constexpr const char* title = "Orlenta";

// Gives null when the library does not export the name; the caller has to test for that before
// calling.
template <typename Fn>
Fn entry(void* handle, const char* name) {
  return reinterpret_cast<Fn>(::dlsym(handle, name));
}

}  // namespace

// A library next to the program wins over the installed one. If neither exists, the path beside
// the program is returned, so that load() names that folder in its message.
std::filesystem::path addinForProgramIn(const std::filesystem::path& programFolder) {
  std::filesystem::path beside = programFolder / libraryName;
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return beside;
  const std::filesystem::path installed = (programFolder / ORLENTA_ADDIN_FOLDER / libraryName).lexically_normal();
  return std::filesystem::exists(installed, ec) ? installed : beside;
}

// Needs the QCoreApplication object to exist already, since applicationDirPath() depends on it.
std::filesystem::path addinBesideProgram() {
  return addinForProgramIn(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));
}

Addin::~Addin() { unload(); }

bool Addin::load(const std::filesystem::path& library, bool unattended) {
  if (loaded()) return true;
  failed_ = false;
  if (!library.is_absolute()) {
    problem_ = "the add-in's path is not absolute: " + library.string();
    failed_ = true;
    return false;
  }
  std::error_code ec;
  // A missing file sets problem_ but leaves failed_ false, which keeps "not there" apart from
  // "there but would not load".
  if (!std::filesystem::exists(library, ec)) {
    problem_ = std::string(libraryName) + " was not found in " + library.parent_path().string();
    return false;
  }
  // Assumed failed from here on and cleared at the very end, so the early returns below need not
  // set it.
  failed_ = true;
  ::dlerror();
  // RTLD_NOW makes unresolved functions fail here, where dlerror can explain them, and not at a
  // later call. RTLD_LOCAL keeps the library's symbols from being used to resolve libraries loaded
  // afterwards.
  handle_ = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    problem_ = std::string("cannot load ") + library.string() + ": " + (why != nullptr ? why : "unknown error");
    return false;
  }
  Entries found;
  found.load = entry<OrlentaLoadFn>(handle_, addin_symbols::load);
  found.unload = entry<OrlentaUnloadFn>(handle_, addin_symbols::unload);
  found.start = entry<OrlentaStartFn>(handle_, addin_symbols::start);
  found.busy = entry<OrlentaBusyFn>(handle_, addin_symbols::busy);
  found.setUnattended = entry<OrlentaSetUnattendedFn>(handle_, addin_symbols::setUnattended);
  found.runMenu = entry<OrlentaRunMenuFn>(handle_, addin_symbols::runMenu);
  found.grab = entry<OrlentaGrabFn>(handle_, addin_symbols::grab);
  found.errorCount = entry<OrlentaErrorCountFn>(handle_, addin_symbols::errorCount);
  // These three are required; the other entry points may be null and are tested where they are
  // used.
  for (const auto& [fn, name] :
       std::array<std::pair<bool, const char*>, 3>{{{found.load != nullptr, addin_symbols::load},
                                                    {found.unload != nullptr, addin_symbols::unload},
                                                    {found.start != nullptr, addin_symbols::start}}}) {
    if (!fn) {
      problem_ = library.string() + " lacks the entry point " + name;
      return false;
    }
  }
  // Set before the load hook runs, so that the hook itself already runs unattended.
  if (unattended && found.setUnattended != nullptr) found.setUnattended(1);
  std::array<char, 1024> error{};
  if (found.load(error.data(), error.size()) != 0) {
    error.back() = '\0';
    problem_ = std::string("the add-in failed to load: ") + (error[0] != '\0' ? error.data() : "no reason given");
    return false;
  }
  entries_ = found;
  problem_.clear();
  failed_ = false;
  return true;
}

bool Addin::busy() const { return loaded() && entries_.busy != nullptr && entries_.busy() != 0; }

// Without the entry point the count stays 0, so the before-and-after comparisons below find no new
// errors.
int Addin::errorCount() const { return entries_.errorCount != nullptr ? entries_.errorCount() : 0; }

// True means the caller must stop: the user has already been shown the warning.
bool Addin::refusedForMissing(const std::string& what) const {
  if (loaded()) return false;
  ui::showWarning(title, what + " is not available: the add-in is not loaded (" + problem_ + ").");
  return true;
}

bool Addin::start() {
  if (refusedForMissing("Start")) return false;
  // running_ catches a second Start that arrives while the first is still inside entries_.start(),
  // even if the add-in exports no busy entry.
  if (busy() || running_) {
    ui::showWarning(title, "Start is not available while a dialog of Orlenta is open: close the dialog first.");
    return false;
  }
  const host::ScopedFlag running(running_);
  const int errorsBefore = errorCount();
  entries_.start();
  // With 3 errors before and 4 after, Start reports false.
  return errorCount() == errorsBefore;
}

bool Addin::runMenu(const std::string& path) {
  if (refusedForMissing("The menu item \"" + path + "\"")) return false;
  if (entries_.runMenu == nullptr) {
    ui::showWarning(title, "The add-in cannot run menu items by name.");
    return false;
  }
  if (busy()) {
    ui::showWarning(title, "The menu item \"" + path + "\" cannot run while a dialog of Orlenta is open.");
    return false;
  }
  const int errorsBefore = errorCount();
  const int result = entries_.runMenu(path.c_str());
  return result == 0 && errorCount() == errorsBefore;
}

bool Addin::grab(const std::string& pngPath) {
  if (refusedForMissing("Grabbing the chart window")) return false;
  if (entries_.grab == nullptr) {
    ui::showWarning(title, "The add-in cannot write its window as an image.");
    return false;
  }
  return entries_.grab(pngPath.c_str()) == 0;
}

void Addin::unload() {
  if (!loaded()) return;
  // The hook is copied out first because entries_ is cleared before it is called; a busy() or
  // errorCount() arriving during the hook then no longer reaches the add-in.
  const OrlentaUnloadFn hook = entries_.unload;
  entries_ = Entries{};
  problem_ = "the add-in has been unloaded";
  hook();
  // The library stays mapped (RTLD_NODELETE): code of it that Qt may still reach is never unmapped.
  ::dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace orlenta::sheet::desktop
