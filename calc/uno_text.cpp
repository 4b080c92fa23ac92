#include "calc/uno_text.hpp"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <exception>

namespace orlenta::calc {

namespace uno = com::sun::star::uno;

std::string toUtf8(const rtl::OUString& text) {
  const rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
  return {bytes.getStr(), static_cast<std::size_t>(bytes.getLength())};
}

rtl::OUString fromUtf8(std::string_view text) {
  return rtl::OStringToOUString(rtl::OString(text.data(), static_cast<sal_Int32>(text.size())), RTL_TEXTENCODING_UTF8);
}

com::sun::star::beans::PropertyValue propertyValue(const char* name, const uno::Any& value) {
  com::sun::star::beans::PropertyValue p;
  p.Name = rtl::OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

bool isBridgeGone(const com::sun::star::lang::DisposedException& e) {
  // The runtime's words for a bridge whose other end closed (the office's process ended).
  return toUtf8(e.Message).find("URP bridge") != std::string::npos;
}

host::HostError currentOfficeError(std::string_view doing) {
  std::string what(doing);
  try {
    throw;
  } catch (const com::sun::star::lang::DisposedException&) {
    return host::HostError(what + ": the connection to LibreOffice was lost or the document was closed");
  } catch (const uno::Exception& e) {
    const std::string message = toUtf8(e.Message);
    // Some refusals carry only the office's source location ("…/docuno.cxx:3682").
    const bool sourceLocation = message.find(' ') == std::string::npos && message.find(".cxx:") != std::string::npos;
    return host::HostError(what + ": " +
                           (message.empty() || sourceLocation ? std::string("LibreOffice refused the call") : message));
  } catch (...) {
    return host::HostError(what + ": unexpected failure");
  }
}

}  // namespace orlenta::calc
