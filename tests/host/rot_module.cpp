// A loadable module standing in for the add-in: it registers an object through its own link
// to the running-object table, which must be the host program's table.
#include "host/dispatch.hpp"
#include "host/rot.hpp"

namespace {

class ModuleObject final : public orlenta::host::Dispatch {
 public:
  orlenta::host::Variant invoke(std::string_view, orlenta::host::CallKind,
                                std::span<const orlenta::host::Variant>) override {
    return "from the module";
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void orlentaTestRegister() {
  orlenta::host::rot::registerObject("Test.Module", std::make_shared<ModuleObject>());
}

extern "C" __attribute__((visibility("default"))) bool orlentaTestSeesHost() {
  return orlenta::host::rot::findObject("Test.HostSide") != nullptr;
}
