#include "calc/launcher/calc_session.hpp"

#include <unistd.h>

#include <algorithm>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cstdlib>
#include <filesystem>
#include <osl/file.hxx>

#include "calc/uno_text.hpp"

namespace orlenta::calc::launcher {

namespace css = com::sun::star;
namespace uno = css::uno;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace {

OfficeConnection reachOffice(const SessionOptions& options, bool& started) {
  try {
    return OfficeConnection::connect(options.pipeName, std::chrono::milliseconds(500));
  } catch (const host::HostError&) {
    if (!foreignPipeProblem(options.pipeName).empty()) throw;
  }
  // A running office of this user takes the request through its own pipe; otherwise it starts,
  // in the session the request ran in.
  const pid_t requestSession = askOfficeToListen(options.pipeName, options.officeArguments);
  OfficeConnection office = OfficeConnection::connect(options.pipeName, options.timeout);
  const pid_t listener = pipeListener(options.pipeName);
  started = listener > 0 && ::getsid(listener) == requestSession;
  return office;
}

enum class FileMustExist { no, yes };

// The office's URL of a file named as the user named it.
rtl::OUString fileUrl(const std::string& path, FileMustExist mustExist) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (mustExist == FileMustExist::yes && (ec || !std::filesystem::exists(absolute, ec))) {
    throw host::HostError("There is no file " + path);
  }
  rtl::OUString url;
  if (ec || osl::FileBase::getFileURLFromSystemPath(fromUtf8(absolute.lexically_normal().string()), url) !=
                osl::FileBase::E_None) {
    throw host::HostError("Cannot name the file " + path + " for LibreOffice");
  }
  return url;
}

css::uno::Sequence<css::beans::PropertyValue> loadArguments(bool hidden) {
  if (!hidden) return {};
  const css::beans::PropertyValue argument = propertyValue("Hidden", uno::Any(true));
  return {&argument, 1};
}

// The spreadsheet the office has open from the URL, or null. Loading it again would show it
// again, on which a headless office fails.
Reference<css::sheet::XSpreadsheetDocument> openDocumentOf(const OfficeConnection& office, const rtl::OUString& url) {
  return officeCall("Looking for the document in LibreOffice", [&] {
    const Reference<css::container::XEnumeration> components = office.desktop()->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
      const Reference<css::frame::XModel> model(components->nextElement(), UNO_QUERY);
      if (model.is() && model->getURL() == url) return Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY);
    }
    return Reference<css::sheet::XSpreadsheetDocument>();
  });
}

Reference<css::sheet::XSpreadsheetDocument> loadFile(const OfficeConnection& office, const std::string& path,
                                                     const rtl::OUString& url, bool hidden) {
  const Reference<css::frame::XComponentLoader> loader(office.desktop(), UNO_QUERY_THROW);
  Reference<css::sheet::XSpreadsheetDocument> document(
      officeCall("Opening " + path,
                 [&] { return loader->loadComponentFromURL(url, "_default", 0, loadArguments(hidden)); }),
      UNO_QUERY);
  if (!document.is()) {
    // An office that cannot ask (a hidden load) refuses a document another office has locked.
    const std::filesystem::path file(path);
    const std::filesystem::path lock = file.parent_path() / (".~lock." + file.filename().string() + "#");
    std::error_code ec;
    if (std::filesystem::exists(lock, ec)) {
      throw host::HostError(path + " is in use by another LibreOffice (its lock file " + lock.string() +
                            " is there): close it there, or remove the lock file if no LibreOffice has it open");
    }
    throw host::HostError(path + " did not open as a spreadsheet in LibreOffice");
  }
  return document;
}

// The spreadsheet the user works in: the current document, else any open spreadsheet, else a new one.
Reference<css::sheet::XSpreadsheetDocument> currentSpreadsheet(const OfficeConnection& office, bool hidden,
                                                               bool& created) {
  return officeCall("Finding the spreadsheet in LibreOffice", [&] {
    const Reference<css::frame::XDesktop2> desktop = office.desktop();
    Reference<css::sheet::XSpreadsheetDocument> current(desktop->getCurrentComponent(), UNO_QUERY);
    if (current.is()) return current;
    const Reference<css::container::XEnumeration> components = desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
      Reference<css::sheet::XSpreadsheetDocument> open(components->nextElement(), UNO_QUERY);
      if (open.is()) return open;
    }
    const Reference<css::frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
    created = true;
    return Reference<css::sheet::XSpreadsheetDocument>(
        loader->loadComponentFromURL("private:factory/scalc", "_default", 0, loadArguments(hidden)), UNO_QUERY_THROW);
  });
}

}  // namespace

std::string documentKey(const Reference<css::sheet::XSpreadsheetDocument>& document, const std::string& pipeName) {
  return officeCall("Naming the document", [&] {
    std::string url = toUtf8(Reference<css::frame::XModel>(document, UNO_QUERY_THROW)->getURL());
    if (!url.empty()) return url;
    rtl::OUString id;
    Reference<css::beans::XPropertySet>(document, UNO_QUERY_THROW)->getPropertyValue("RuntimeUID") >>= id;
    return "office " + pipeName + " document " + toUtf8(id);
  });
}

bool SessionOptions::hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::optional<std::string> filterForFile(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".ods") return "calc8";
  if (extension == ".xlsx") return "Calc MS Excel 2007 XML";
  if (extension == ".xls") return "MS Excel 97";
  if (extension == ".csv") return "Text - txt - csv (StarCalc)";
  return std::nullopt;
}

SheetRange splitSheetRange(const std::string& text) {
  if (!text.empty() && text.front() == '\'') {
    // A quoted name: '' stands for one quote.
    std::string name;
    std::size_t i = 1;
    for (; i < text.size(); ++i) {
      if (text[i] != '\'') {
        name += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == '\'') {
        name += '\'';
        ++i;
      } else {
        break;
      }
    }
    if (i >= text.size() || i + 1 >= text.size() || text[i + 1] != '!') {
      throw host::HostError("'" + text +
                            "' is not a range such as 'Sheet 1'!A1:B100: the sheet's name is quoted "
                            "with ' and a quote in it is written ''");
    }
    return {name, text.substr(i + 2)};
  }
  if (const auto bang = text.rfind('!'); bang != std::string::npos)
    return {text.substr(0, bang), text.substr(bang + 1)};
  return {std::nullopt, text};
}

CalcSession::CalcSession(const SessionOptions& options)
    : connection_(reachOffice(options, startedOffice_)),
      shown_(!options.hidden && officeShowsWindows(options.pipeName)) {
  if (options.file) {
    // Claimed before it is opened: a second session never works on the first one's document.
    const rtl::OUString url = fileUrl(*options.file, FileMustExist::yes);
    claim_ = std::make_unique<DocumentClaim>(toUtf8(url), *options.file);
    document_ = openDocumentOf(connection_, url);
    if (!document_.is()) {
      document_ = loadFile(connection_, *options.file, url, !shown_);
      openedDocument_ = true;
    }
  } else {
    document_ = currentSpreadsheet(connection_, !shown_, openedDocument_);
    claim_ = std::make_unique<DocumentClaim>(launcher::documentKey(document_, options.pipeName), title());
  }
  application_ = std::make_shared<CalcApplication>(document_, connection_.desktop());
  registration_ = std::make_unique<host::rot::Registration>("Excel.Application", application_);
}

CalcSession::~CalcSession() {
  registration_.reset();
  if (application_) application_->settle();
  if (closeAtEnd_) closeWhatWasOpened();
}

void CalcSession::closeWhatWasOpened() noexcept {
  try {
    if (openedDocument_) Reference<css::util::XCloseable>(document_, UNO_QUERY_THROW)->close(true);
    if (!startedOffice_) return;
    const Reference<css::frame::XDesktop2> desktop = connection_.desktop();
    if (desktop->getComponents()->createEnumeration()->hasMoreElements()) return;  // the user's work
    desktop->terminate();
  } catch (...) {
    // The office is gone, or ends while answering.
  }
}

Reference<css::frame::XFrame> CalcSession::frame() const {
  return officeCall("Finding the document's window", [&] {
    const Reference<css::frame::XController> controller =
        Reference<css::frame::XModel>(document_, UNO_QUERY_THROW)->getCurrentController();
    return controller.is() ? controller->getFrame() : Reference<css::frame::XFrame>();
  });
}

std::string CalcSession::title() const {
  try {
    // The document's own title ("book.xlsx"); its window's adds the program's name.
    Reference<css::frame::XTitle> title(document_, UNO_QUERY);
    if (!title.is()) title.set(frame(), UNO_QUERY);
    if (title.is()) return toUtf8(title->getTitle());
  } catch (...) {
  }
  return "Untitled";
}

void CalcSession::select(const std::string& text) {
  const SheetRange parts = splitSheetRange(text);
  officeCall("Selecting " + text, [&] {
    const Reference<css::sheet::XSpreadsheetView> view(
        Reference<css::frame::XModel>(document_, UNO_QUERY_THROW)->getCurrentController(), UNO_QUERY_THROW);
    // The range is looked up on the sheet it names, never on whichever sheet is active meanwhile.
    Reference<css::sheet::XSpreadsheet> sheet;
    if (parts.sheet) {
      const Reference<css::sheet::XSpreadsheets> sheets = document_->getSheets();
      if (!sheets->hasByName(fromUtf8(*parts.sheet)))
        throw host::HostError("There is no sheet named '" + *parts.sheet + "'");
      sheet.set(sheets->getByName(fromUtf8(*parts.sheet)), UNO_QUERY_THROW);
    } else {
      sheet = application_->link()->activeSheet();
    }
    Reference<css::table::XCellRange> range;
    try {
      range = sheet->getCellRangeByName(fromUtf8(parts.range));
    } catch (const uno::RuntimeException&) {
    }
    if (!range.is()) throw host::HostError("'" + parts.range + "' is not a range such as A1:B100");
    application_->link()->activate(sheet);
    Reference<css::view::XSelectionSupplier>(view, UNO_QUERY_THROW)->select(uno::Any(range));
  });
}

void CalcSession::saveCopy(const std::string& path) {
  const std::optional<std::string> filter = filterForFile(path);
  if (!filter) throw host::HostError("Cannot save " + path + ": name it .ods, .xlsx, .xls or .csv");
  application_->settle();
  const rtl::OUString url = fileUrl(path, FileMustExist::no);
  const css::beans::PropertyValue arguments[] = {propertyValue("FilterName", uno::Any(fromUtf8(*filter))),
                                                 propertyValue("Overwrite", uno::Any(true))};
  officeCall("Saving " + path, [&] {
    Reference<css::frame::XStorable>(document_, UNO_QUERY_THROW)->storeToURL(url, {arguments, 2});
  });
}

}  // namespace orlenta::calc::launcher
