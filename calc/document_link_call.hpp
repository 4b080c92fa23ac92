// DocumentLink::call's body.
#pragma once

#include "calc/uno_text.hpp"
#include "host/automation/member_rules.hpp"

namespace orlenta::calc {

template <typename Body>
host::Variant DocumentLink::call(CallClass callClass, Body&& body) {
  try {
    return host::automation::guarded([&]() -> host::Variant {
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
