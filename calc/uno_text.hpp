// Text between the bridge (UTF-8) and the office (UTF-16), the named values office calls take,
// and office failures as host errors.
#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <rtl/ustring.hxx>
#include <string>
#include <string_view>

#include "host/dispatch.hpp"

namespace orlenta::calc {

[[nodiscard]] std::string toUtf8(const rtl::OUString& text);
[[nodiscard]] rtl::OUString fromUtf8(std::string_view text);

// A named value of an office call's arguments ("Hidden", true).
[[nodiscard]] com::sun::star::beans::PropertyValue propertyValue(const char* name,
                                                                 const com::sun::star::uno::Any& value);

// Runs an office call; an office exception becomes a HostError with its message (prefixed with
// what the call was doing), a lost connection a HostError saying so, an office that ended a
// host::HostLost.
template <typename Body>
auto officeCall(std::string_view doing, Body&& body) -> decltype(body());

// The HostError for the office exception being handled (call inside a catch block).
[[nodiscard]] host::HostError currentOfficeError(std::string_view doing);

// What a call says once the office's process is gone (a host::HostLost).
inline constexpr std::string_view officeEndedText = "LibreOffice ended";
// Whether the exception is the UNO bridge's own: the office's end of the connection is gone.
[[nodiscard]] bool isBridgeGone(const com::sun::star::lang::DisposedException& e);

}  // namespace orlenta::calc

#include "calc/uno_text_impl.hpp"
