#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/rot.hpp"
#include "host/testing/fake_host.hpp"

namespace orlenta::host {
namespace {

// The table is one per process: what a loaded module registers, the program finds, and back.
TEST(RunningObjectTable, IsSharedWithALoadedModule) {
  void* module = dlopen(ORLENTA_ROT_TEST_MODULE, RTLD_NOW | RTLD_NODELETE);
  ASSERT_NE(module, nullptr) << dlerror();
  const auto registerInModule = reinterpret_cast<void (*)()>(dlsym(module, "orlentaTestRegister"));
  const auto moduleSeesHost = reinterpret_cast<bool (*)()>(dlsym(module, "orlentaTestSeesHost"));
  ASSERT_NE(registerInModule, nullptr);
  ASSERT_NE(moduleSeesHost, nullptr);

  registerInModule();
  const auto object = rot::findObject("Test.Module");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->invoke("Anything", CallKind::method, {}).asText(), "from the module");
  rot::revokeObject("Test.Module", object.get());

  testing::FakeHost fake;
  EXPECT_FALSE(moduleSeesHost());
  const rot::Registration registration("Test.HostSide", fake.application());
  EXPECT_TRUE(moduleSeesHost());
}

}  // namespace
}  // namespace orlenta::host
