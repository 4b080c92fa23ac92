// The running-object table: one process-wide registry of automation objects keyed by ProgID.
// It lives in a shared library so the host program and the add-in see the same table.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace orlenta::host {

class Dispatch;

namespace rot {

// Registers (or replaces) the object under a ProgID; ProgIDs compare without regard to case.
void registerObject(std::string_view progId, std::shared_ptr<Dispatch> object);
// Removes the entry if it holds that object.
void revokeObject(std::string_view progId, const Dispatch* object);
// The registered object, or null.
[[nodiscard]] std::shared_ptr<Dispatch> findObject(std::string_view progId);

// Keeps an object registered for its lifetime.
class Registration {
 public:
  Registration(std::string progId, std::shared_ptr<Dispatch> object);
  ~Registration();
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

 private:
  std::string progId_;
  const Dispatch* object_;
};

}  // namespace rot
}  // namespace orlenta::host
