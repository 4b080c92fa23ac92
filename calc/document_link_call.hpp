// DocumentLink::call's body.
#pragma once

#include "calc/uno_text.hpp"
#include "sheet/automation_support.hpp"

namespace orlenta::calc {

template <typename Body>
host::Variant DocumentLink::call(CallClass callClass, Body&& body) {
  try {
    return sheet::automation::guarded([&]() -> host::Variant {
      return officeCall("LibreOffice", [&]() -> host::Variant {
        before(callClass);
        return body();
      });
    });
  } catch (const host::HostError&) {
    settle();
    throw;
  }
}

}  // namespace orlenta::calc
