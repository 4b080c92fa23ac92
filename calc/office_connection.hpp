// The connection to a LibreOffice process over a named pipe of this user's session: the UNO
// runtime of this process, the pipe's name and its check, and connecting or starting an office.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <filesystem>
#include <string>
#include <vector>

namespace orlenta::calc {

// This process's UNO runtime, bootstrapped once from the office's fundamentalrc (URE_BOOTSTRAP is
// set to it first unless already set). Throws host::HostError when the runtime cannot start.
[[nodiscard]] com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> localContext();

// The pipe this user's launcher and office meet on: "orlenta-calc-<uid>".
[[nodiscard]] std::string userPipeName();
// Where the office's runtime puts the socket of a named pipe of this user.
[[nodiscard]] std::filesystem::path pipeSocketPath(const std::string& pipeName);
// Whether the pipe's socket path fits a socket address (the office could never listen otherwise).
[[nodiscard]] bool pipeNameFits(const std::string& pipeName);
// Empty when the socket is absent or a socket of this user (not a link); otherwise why it must
// not be used (another user's socket under our name is refused, never connected to).
[[nodiscard]] std::string foreignPipeProblem(const std::string& pipeName);
// The office's --accept argument for a pipe (never a TCP port).
[[nodiscard]] std::string acceptArgument(const std::string& pipeName);
// The process of this user that listens on the pipe (the office), or -1 when none answers.
[[nodiscard]] pid_t pipeListener(const std::string& pipeName);
// Whether the office on the pipe can show a document's window: not when it runs headless
// (started so, or an office built without a window system). A headless office fails on loading
// a document that is to be shown, so such documents are opened hidden.
[[nodiscard]] bool officeShowsWindows(const std::string& pipeName);

class OfficeConnection {
 public:
  // Connects to the office listening on the pipe, retrying until the timeout. Throws
  // host::HostError with the reason when it cannot.
  static OfficeConnection connect(const std::string& pipeName, std::chrono::milliseconds timeout);

  [[nodiscard]] const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>& context() const {
    return context_;
  }
  [[nodiscard]] com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2> desktop() const;
  // True while the office answers.
  [[nodiscard]] bool alive() const;

 private:
  explicit OfficeConnection(const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>& context)
      : context_(context) {}
  com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext> context_;
};

// The office program (soffice) in the office's program folder, or "soffice" on the PATH.
[[nodiscard]] std::filesystem::path officeProgram();

// Runs `soffice --accept=<pipe> [extra...]` detached from this process: a running office of this
// user takes the request through its own single-instance pipe and starts listening; with none
// running it starts. Returns the session the request ran in: an office started by it leads or
// belongs to that session, one that was running does not. Throws host::HostError when the
// program cannot be run.
pid_t askOfficeToListen(const std::string& pipeName, const std::vector<std::string>& extraArguments);

}  // namespace orlenta::calc
