// The entry points the host program finds in the add-in (liborlenta.so) with dlsym.
// All are extern "C"; no exception ever crosses them. The host program loads the add-in by its
// absolute path beside the executable with RTLD_NOW | RTLD_NODELETE, after it has registered its
// Application object under "Excel.Application" in the running-object table.
#pragma once

#include <cstddef>

extern "C" {

// Load hook: attaches to the registered host and creates the chart window, hidden.
// Returns 0 on success; otherwise nonzero, with a message (UTF-8, NUL-terminated, truncated to
// errorSize) in error.
using OrlentaLoadFn = int (*)(char* error, std::size_t errorSize);
// Unload hook: farewell message, closes the windows, stops timers and animations, deletes the
// add-in's windows and dialogs synchronously and flushes pending deferred deletions.
using OrlentaUnloadFn = void (*)();
// The macro "Start": loads the host's selection into the workspace and charts it.
using OrlentaStartFn = void (*)();

// Nonzero while a dialog of the add-in is open (Start is then refused and Quit waits).
using OrlentaBusyFn = int (*)();
// Unattended mode for scripted runs: message boxes go to stderr and are answered with their
// default button; nothing blocks.
using OrlentaSetUnattendedFn = void (*)(int on);
// Runs a chart-window menu item or tool button named by its captions ("Action/On Sheet") or its
// hint. Returns 0 when it ran without an error message, 1 otherwise.
using OrlentaRunMenuFn = int (*)(const char* path);
// Writes the chart window as a PNG image. Returns 0 on success, 1 otherwise.
using OrlentaGrabFn = int (*)(const char* pngPath);
// The number of error messages the add-in has shown since it was loaded (a scripted step failed
// when this grows during it).
using OrlentaErrorCountFn = int (*)();

}  // extern "C"

// The exported symbol names.
namespace orlenta::addin_symbols {
inline constexpr const char* load = "orlenta_addin_load";
inline constexpr const char* unload = "orlenta_addin_unload";
inline constexpr const char* start = "Start";
inline constexpr const char* busy = "orlenta_addin_busy";
inline constexpr const char* setUnattended = "orlenta_addin_set_unattended";
inline constexpr const char* runMenu = "orlenta_addin_run_menu";
inline constexpr const char* grab = "orlenta_addin_grab";
inline constexpr const char* errorCount = "orlenta_addin_error_count";
}  // namespace orlenta::addin_symbols
