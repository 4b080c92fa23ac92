// The macro "Start" of a host's Application object as the automation call `run` reaches it:
// provided by the add-in, run by its name only, never entered again while it runs.
#pragma once

#include <functional>
#include <span>
#include <utility>

#include "host/variant.hpp"

namespace orlenta::host {

class StartMacro {
 public:
  void provide(std::function<void()> macro) { macro_ = std::move(macro); }
  // args hold the macro's name; HostError for another name or more arguments, when no add-in
  // has provided the macro, and while it runs.
  void run(std::span<const Variant> args);

 private:
  std::function<void()> macro_;
  bool running_ = false;
};

}  // namespace orlenta::host
