#include "calc/office_connection.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "calc/uno_text.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration): as POSIX asks

namespace orlenta::calc {

namespace uno = com::sun::star::uno;
using uno::Reference;

namespace {

const char* officeProgramFolder() { return ORLENTA_OFFICE_PROGRAM; }

// The runtime writes to its pipes with plain send(): an office that goes away under a call would
// end this process with SIGPIPE instead of failing the call. A handler the program set stays.
void ignoreBrokenPipes() {
  struct sigaction current {};
  if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
  }
}

Reference<uno::XComponentContext> bootstrapLocal() {
  ignoreBrokenPipes();
  const std::string bootstrap = std::string("vnd.sun.star.pathname:") + officeProgramFolder() + "/fundamentalrc";
  // The runtime reads its bootstrap file from here; without it creating the Desktop fails.
  ::setenv("URE_BOOTSTRAP", bootstrap.c_str(), 0);
  return officeCall("Starting the UNO runtime", [] { return cppu::defaultBootstrap_InitialComponentContext(); });
}

}  // namespace

Reference<uno::XComponentContext> localContext() {
  static const Reference<uno::XComponentContext> context = bootstrapLocal();
  return context;
}

std::string userPipeName() { return "orlenta-calc-" + std::to_string(::geteuid()); }

std::filesystem::path pipeSocketPath(const std::string& pipeName) {
  // The office's runtime keeps its pipes in /tmp, or /var/tmp when /tmp is not writable.
  const char* folder = ::access("/tmp", W_OK) == 0 ? "/tmp" : "/var/tmp";
  return std::filesystem::path(folder) / ("OSL_PIPE_" + std::to_string(::geteuid()) + "_" + pipeName);
}

bool pipeNameFits(const std::string& pipeName) {
  return pipeSocketPath(pipeName).string().size() < sizeof(sockaddr_un{}.sun_path);
}

std::string foreignPipeProblem(const std::string& pipeName) {
  const std::filesystem::path path = pipeSocketPath(pipeName);
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return {};
  if (!S_ISSOCK(status.st_mode)) return path.string() + " exists and is not a socket";
  if (status.st_uid != ::geteuid()) return path.string() + " belongs to another user";
  return {};
}

std::string acceptArgument(const std::string& pipeName) { return "--accept=pipe,name=" + pipeName + ";urp;"; }

pid_t pipeListener(const std::string& pipeName) {
  if (!foreignPipeProblem(pipeName).empty()) return -1;
  const std::string path = pipeSocketPath(pipeName).string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  pid_t listener = -1;
  // The kernel names the process that made the listening socket; the office sees a connection
  // that closes at once.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid() && peer.pid > 0) {
      listener = peer.pid;
    }
  }
  ::close(fd);
  return listener;
}

namespace {

// The NUL-separated strings of a /proc file (a command line or an environment).
std::vector<std::string> procStrings(pid_t process, const char* file) {
  std::ifstream in("/proc/" + std::to_string(process) + "/" + file, std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> strings;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = std::min(all.find('\0', start), all.size());
    strings.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return strings;
}

// A window-system plugin of the office in its program folder (a headless build has none).
bool hasWindowSystem(const std::filesystem::path& programFolder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(programFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("libvclplug_") && !name.starts_with("libvclplug_svp")) return true;
  }
  return false;
}

}  // namespace

bool officeShowsWindows(const std::string& pipeName) {
  std::filesystem::path programFolder = officeProgramFolder();
  if (const pid_t office = pipeListener(pipeName); office > 0) {
    for (const std::string& argument : procStrings(office, "cmdline")) {
      if (argument == "--headless" || argument == "-headless") return false;
    }
    for (const std::string& variable : procStrings(office, "environ")) {
      if (variable == "SAL_USE_VCLPLUGIN=svp") return false;
    }
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/" + std::to_string(office) + "/exe", ec);
    if (!ec) programFolder = program.parent_path();
  }
  return hasWindowSystem(programFolder);
}

OfficeConnection OfficeConnection::connect(const std::string& pipeName, std::chrono::milliseconds timeout) {
  const Reference<uno::XComponentContext> local = localContext();
  const Reference<com::sun::star::bridge::XUnoUrlResolver> resolver =
      officeCall("Creating the URL resolver", [&] { return com::sun::star::bridge::UnoUrlResolver::create(local); });
  const rtl::OUString url = fromUtf8("uno:pipe,name=" + pipeName + ";urp;StarOffice.ComponentContext");
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string lastProblem = "LibreOffice does not listen on the pipe " + pipeName;
  // The office's context, or none while it does not answer yet (lastProblem says why).
  const auto attempt = [&]() -> Reference<uno::XComponentContext> {
    try {
      return Reference<uno::XComponentContext>(resolver->resolve(url), uno::UNO_QUERY_THROW);
    } catch (const com::sun::star::connection::NoConnectException&) {
    } catch (const uno::Exception& e) {
      lastProblem = toUtf8(e.Message);
    }
    return {};
  };
  for (;;) {
    // Never talk to a socket under our name that someone else made.
    if (std::string foreign = foreignPipeProblem(pipeName); !foreign.empty()) {
      throw host::HostError("Refusing to connect to LibreOffice: " + foreign);
    }
    if (const Reference<uno::XComponentContext> remote = attempt(); remote.is()) return OfficeConnection(remote);
    if (std::chrono::steady_clock::now() >= deadline)
      throw host::HostError("Cannot connect to LibreOffice: " + lastProblem);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

Reference<com::sun::star::frame::XDesktop2> OfficeConnection::desktop() const {
  return officeCall("Reaching the LibreOffice desktop",
                    [&] { return com::sun::star::frame::Desktop::create(context_); });
}

bool OfficeConnection::alive() const {
  try {
    return desktop().is();
  } catch (...) {
    return false;
  }
}

std::filesystem::path officeProgram() {
  std::filesystem::path program = std::filesystem::path(officeProgramFolder()) / "soffice";
  std::error_code ec;
  if (std::filesystem::exists(program, ec)) return program;
  return "soffice";
}

pid_t askOfficeToListen(const std::string& pipeName, const std::vector<std::string>& extraArguments) {
  std::vector<std::string> arguments{officeProgram().string(), acceptArgument(pipeName), "--nologo", "--norestore"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A first child starts the office in a session of its own and ends at once, so the office
  // outlives this program and is never left a zombie of it.
  const pid_t child = ::fork();
  if (child < 0) throw host::HostError("Cannot start LibreOffice: fork failed");
  if (child == 0) {
    ::setsid();
    // The office outlives this program: it keeps none of its terminal or pipes.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      if (null > STDERR_FILENO) ::close(null);
    }
    pid_t office = 0;
    const int failed = ::posix_spawnp(&office, argv[0], nullptr, nullptr, argv.data(), environ);
    ::_exit(failed == 0 ? 0 : 127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw host::HostError("Cannot start LibreOffice (" + arguments[0] + ")");
  }
  return child;
}

}  // namespace orlenta::calc
