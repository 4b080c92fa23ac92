#include "host/start_macro.hpp"

#include "host/dispatch.hpp"

namespace orlenta::host {

namespace {

// Clears the running flag however the macro ends.
class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void StartMacro::run(std::span<const Variant> args) {
  if (args.empty()) throw HostError("run needs the name of a macro");
  if (args[0].type() != Variant::Type::text || !isMember(args[0].asText(), "start") || args.size() != 1) {
    throw HostError("Cannot run the macro " + describe(args[0]) + ": the only macro is \"Start\"");
  }
  if (!macro_) throw HostError("Cannot run the macro \"Start\": no add-in has provided it");
  if (running_) throw HostError("Cannot run the macro \"Start\": it is already running");
  const RunningFlag running(running_);
  macro_();
}

}  // namespace orlenta::host
