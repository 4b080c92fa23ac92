// The Cell automation object of every host: `Value` read and write, `NumberFormat`, `Address`,
// over a backend that reads and writes the host's cell.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/automation/member_rules.hpp"

namespace orlenta::host::automation {

// What a cell holds, as the host reads it; the text is the backend's and stays valid for the
// length of the call that read it.
struct CellContent {
  enum class Kind { empty, number, text, boolean, error };
  Kind kind = Kind::empty;
  double number = 0.0;    // number (a date as its day serial); boolean: 0 or 1
  std::string_view text;  // text; error: its literal such as "#DIV/0!", or empty when unknown
};

enum class CellMember { value, address, numberFormat, unknown };

class CellBackend {
 public:
  virtual ~CellBackend() = default;
  // Runs a member's body; by default guarded. A backend may send reads and writes its own way.
  virtual Variant call(CellMember, CallKind, MemberBody body) { return guarded(body); }
  [[nodiscard]] virtual CellContent read() = 0;
  // Empty, a boolean, a number or a text (never an object).
  virtual void write(const Variant& value) = 0;
  [[nodiscard]] virtual std::string address() const = 0;
  [[nodiscard]] virtual std::string numberFormat() = 0;
  virtual void setNumberFormat(const std::string& code) = 0;
};

class CellObject : public Dispatch {
 public:
  Variant invoke(std::string_view member, CallKind kind, std::span<const Variant> args) final;

  // `Value` as a double: numbers (dates are day serials) as they are, empty as 0, numeric text
  // converted; other text, booleans and error values throw HostError naming the cell.
  [[nodiscard]] double numericValue() const;

 protected:
  explicit CellObject(CellBackend& backend) : backend_(backend) {}

 private:
  CellBackend& backend_;
};

// The backend of a HostedCell, made before the Cell that calls it.
template <typename Backend>
struct CellBackendHolder {
  template <typename... Args>
  explicit CellBackendHolder(Args&&... args) : backend(std::forward<Args>(args)...) {}
  Backend backend;
};

// A Cell and its backend in one object: the add-in asks for a cell for every value it reads.
template <typename Backend>
class HostedCell final : private CellBackendHolder<Backend>, public CellObject {
 public:
  template <typename... Args>
  explicit HostedCell(Args&&... args)
      : CellBackendHolder<Backend>(std::forward<Args>(args)...), CellObject(this->backend) {}
};

// The cell of a range that refuses its cells: every member fails with the reason.
class RefusingCell final : public Dispatch {
 public:
  explicit RefusingCell(std::string reason) : reason_(std::move(reason)) {}
  Variant invoke(std::string_view member, CallKind kind, std::span<const Variant> args) override;

 private:
  std::string reason_;
};

}  // namespace orlenta::host::automation
