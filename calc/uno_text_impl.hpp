// officeCall's body: kept apart so that uno_text.hpp reads as the interface.
#pragma once

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>

namespace orlenta::calc {

template <typename Body>
auto officeCall(std::string_view doing, Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const host::HostError&) {
    throw;
  } catch (const com::sun::star::lang::DisposedException& e) {
    if (isBridgeGone(e)) throw host::HostLost(std::string(officeEndedText));
    throw currentOfficeError(doing);
  } catch (const com::sun::star::uno::Exception&) {
    throw currentOfficeError(doing);
  }
}

}  // namespace orlenta::calc
