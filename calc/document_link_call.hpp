// DocumentLink::call's body.
#pragma once

#include <new>
#include <stdexcept>

#include "calc/uno_text.hpp"

namespace orlenta::calc {

template <typename Body>
host::Variant DocumentLink::call(CallClass callClass, Body&& body) {
  try {
    before(callClass);
    return body();
  } catch (const host::HostError&) {
    failed();
    throw;
  } catch (const com::sun::star::uno::Exception&) {
    host::HostError error = currentOfficeError("LibreOffice");
    failed();
    throw error;
  } catch (const std::bad_alloc&) {
    failed();
    throw host::HostError("Not enough memory");
  } catch (const std::exception& e) {
    failed();
    throw host::HostError(e.what());
  }
}

}  // namespace orlenta::calc
