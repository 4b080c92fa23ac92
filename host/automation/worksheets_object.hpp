// The Worksheets collection of every host (`Add`, `Count`) and the Worksheet `Add` returns
// (`Name`), over backends that add and count the host's sheets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/automation/member_rules.hpp"

namespace orlenta::host::automation {

class WorksheetBackend {
 public:
  virtual ~WorksheetBackend() = default;
  [[nodiscard]] virtual std::string name() const = 0;
};

enum class WorksheetsMember { add, count, unknown };

class WorksheetsBackend {
 public:
  virtual ~WorksheetsBackend() = default;
  // Runs a member's body; by default guarded.
  virtual Variant call(WorksheetsMember, MemberBody body) { return guarded(body); }
  // Adds a sheet named like "SheetN" (the first N not taken) before the active one and makes it
  // active.
  [[nodiscard]] virtual std::unique_ptr<WorksheetBackend> add() = 0;
  [[nodiscard]] virtual std::int32_t count() = 0;
};

class WorksheetsObject final : public Dispatch {
 public:
  explicit WorksheetsObject(std::unique_ptr<WorksheetsBackend> backend) : backend_(std::move(backend)) {}
  Variant invoke(std::string_view member, CallKind kind, std::span<const Variant> args) override;

 private:
  std::unique_ptr<WorksheetsBackend> backend_;
};

class WorksheetObject final : public Dispatch {
 public:
  explicit WorksheetObject(std::unique_ptr<WorksheetBackend> backend) : backend_(std::move(backend)) {}
  Variant invoke(std::string_view member, CallKind kind, std::span<const Variant> args) override;

 private:
  std::unique_ptr<WorksheetBackend> backend_;
};

}  // namespace orlenta::host::automation
