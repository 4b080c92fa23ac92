// The add-in's automation calls, each with the member name and kind the host expects.
#include "host/host_application.hpp"

#include <array>

#include "host/numeric_text.hpp"
#include "host/rot.hpp"

namespace orlenta::host {

namespace {

Variant call(const DispatchPtr& target, std::string_view member, CallKind kind, std::span<const Variant> args = {}) {
  return target->invoke(member, kind, args);
}

Variant put(const DispatchPtr& target, std::string_view member, Variant value) {
  const std::array<Variant, 1> args{std::move(value)};
  return target->invoke(member, CallKind::propertyPut, args);
}

DispatchPtr objectResult(const Variant& result, std::string_view member) {
  if (result.type() != Variant::Type::object) {
    throw HostError(std::string(member) + " did not return an object but " + describe(result));
  }
  return result.asObject();
}

std::string textResult(const Variant& result, std::string_view member) {
  if (result.type() != Variant::Type::text) {
    throw HostError(std::string(member) + " did not return a text but " + describe(result));
  }
  return result.asText();
}

CallKind getIf(bool excel8Calls) { return excel8Calls ? CallKind::propertyGet : CallKind::method; }

std::int32_t countOf(const DispatchPtr& range, std::string_view collection) {
  const DispatchPtr items = objectResult(call(range, collection, CallKind::method), collection);
  return call(items, "Count", CallKind::method).asInt32();
}

}  // namespace

double HostCell::value() const {
  const Variant v = call(cell_, "Value", CallKind::method);
  switch (v.type()) {
    case Variant::Type::real:
    case Variant::Type::int32:
      return v.asDouble();
    case Variant::Type::empty:
      return 0.0;
    case Variant::Type::text:
      if (const auto number = parseNumericText(v.asText())) return *number;
      break;
    case Variant::Type::boolean:
    case Variant::Type::object:
      break;
  }
  throw HostError("Type mismatch: the cell value " + describe(v) + " is not a number");
}

void HostCell::setValue(std::string_view text) const { put(cell_, "Value", Variant(text)); }
void HostCell::setValue(std::int32_t number) const { put(cell_, "Value", Variant(number)); }
void HostCell::setValue(double number) const { put(cell_, "Value", Variant(number)); }
void HostCell::setNumberFormat(std::string_view format) const { put(cell_, "NumberFormat", Variant(format)); }

std::int32_t HostRange::rowCount() const { return countOf(range_, "Rows"); }
std::int32_t HostRange::columnCount() const { return countOf(range_, "Columns"); }

HostCell HostRange::cells(std::int32_t row, std::int32_t column) const {
  const std::array<Variant, 2> args{Variant(row), Variant(column)};
  return HostCell(objectResult(call(range_, "Cells", getIf(excel8Calls_), args), "Cells"));
}

std::string HostRange::address() const { return textResult(call(range_, "Address", CallKind::method), "Address"); }
void HostRange::select() const { call(range_, "Select", CallKind::method); }
void HostRange::setNumberFormat(std::string_view format) const { put(range_, "NumberFormat", Variant(format)); }

HostApplication HostApplication::attach(std::string_view progId) {
  DispatchPtr application = rot::findObject(progId);
  if (!application) {
    throw HostError("No running application is registered as \"" + std::string(progId) + "\"");
  }
  const HostApplication probe(application, false);
  const bool excel8 = selectsGetForms(probe.version());
  return HostApplication(std::move(application), excel8);
}

std::string HostApplication::version() const {
  return textResult(call(application_, "Version", CallKind::method), "Version");
}

std::string HostApplication::operatingSystem() const {
  return textResult(call(application_, "OperatingSystem", CallKind::method), "OperatingSystem");
}

HostRange HostApplication::selection() const {
  return HostRange(objectResult(call(application_, "Selection", CallKind::method), "Selection"), excel8Calls_);
}

void HostApplication::run(std::string_view macro) const {
  const std::array<Variant, 1> args{Variant(macro)};
  call(application_, "run", CallKind::method, args);
}

void HostApplication::addWorksheet() const {
  const DispatchPtr sheets = objectResult(call(application_, "Worksheets", CallKind::method), "Worksheets");
  call(sheets, "Add", CallKind::method);
}

void HostApplication::setScreenUpdating(bool on) const { put(application_, "ScreenUpdating", Variant(on)); }

HostRange HostApplication::columns(std::string_view columns) const {
  const std::array<Variant, 1> args{Variant(columns)};
  return HostRange(objectResult(call(application_, "columns", getIf(excel8Calls_), args), "columns"), excel8Calls_);
}

HostCell HostApplication::cells(std::int32_t row, std::int32_t column) const {
  const std::array<Variant, 2> args{Variant(row), Variant(column)};
  return HostCell(objectResult(call(application_, "Cells", CallKind::propertyGet, args), "Cells"));
}

}  // namespace orlenta::host
