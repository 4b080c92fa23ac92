#include "host/start_macro.hpp"

#include "host/dispatch.hpp"
#include "host/scoped_flag.hpp"

namespace orlenta::host {

void StartMacro::run(std::span<const Variant> args) {
  if (args.empty()) throw HostError("run needs the name of a macro");
  if (args[0].type() != Variant::Type::text || !isMember(args[0].asText(), "start") || args.size() != 1) {
    throw HostError("Cannot run the macro " + describe(args[0]) + ": the only macro is \"Start\"");
  }
  if (!macro_) throw HostError("Cannot run the macro \"Start\": no add-in has provided it");
  if (running_) throw HostError("Cannot run the macro \"Start\": it is already running");
  const ScopedFlag running(running_);
  macro_();
}

}  // namespace orlenta::host
