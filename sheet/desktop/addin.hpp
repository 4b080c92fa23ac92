// The add-in as the host program sees it: liborlenta.so loaded by its absolute path beside the
// program, its load hook, the macro "Start" (refused while one of its dialogs is open), the
// scripting entries, and the unload hook before the program quits.
#pragma once

#include <filesystem>
#include <string>

#include "host/addin_entry.hpp"

namespace orlenta::sheet::desktop {

// liborlenta.so in the folder of the running program (the build tree), else in the installed
// layout's private library folder (ORLENTA_ADDIN_FOLDER, relative to the program's folder).
[[nodiscard]] std::filesystem::path addinBesideProgram();
// The same choice for a program in programFolder.
[[nodiscard]] std::filesystem::path addinForProgramIn(const std::filesystem::path& programFolder);

class Addin {
 public:
  Addin() = default;
  ~Addin();  // unloads when still loaded
  Addin(const Addin&) = delete;
  Addin& operator=(const Addin&) = delete;

  // Opens the library (RTLD_NOW | RTLD_NODELETE; the path must be absolute), finds its entry
  // points and calls the load hook; the host's Application must be registered by then.
  // Unattended mode is set before the load hook runs. Returns false, with the reason in
  // problem(), when the library is absent or fails; its absence alone is not an error.
  bool load(const std::filesystem::path& library, bool unattended);

  [[nodiscard]] bool loaded() const { return entries_.start != nullptr; }
  // Why the add-in is not loaded: "" when loaded.
  [[nodiscard]] const std::string& problem() const { return problem_; }
  // True when the library was there but could not be loaded (worth a message at start-up).
  [[nodiscard]] bool failed() const { return failed_; }

  [[nodiscard]] bool busy() const;
  // The macro "Start": refused with a message when the add-in is missing or busy, or Start is
  // running already. True when Start ran and reported no error.
  bool start();
  // Scripted steps; false (with a message) when the add-in is missing or the step failed.
  bool runMenu(const std::string& path);
  bool grab(const std::string& pngPath);
  // The unload hook, once; nothing when not loaded.
  void unload();

 private:
  [[nodiscard]] int errorCount() const;
  bool refusedForMissing(const std::string& what) const;

  struct Entries {
    OrlentaLoadFn load = nullptr;
    OrlentaUnloadFn unload = nullptr;
    OrlentaStartFn start = nullptr;
    OrlentaBusyFn busy = nullptr;
    OrlentaSetUnattendedFn setUnattended = nullptr;
    OrlentaRunMenuFn runMenu = nullptr;
    OrlentaGrabFn grab = nullptr;
    OrlentaErrorCountFn errorCount = nullptr;
  };
  void* handle_ = nullptr;
  Entries entries_;
  std::string problem_ = "the add-in has not been loaded";
  bool failed_ = false;
  bool running_ = false;
};

}  // namespace orlenta::sheet::desktop
