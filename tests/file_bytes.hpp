// The whole of a file as bytes, for tests that check what a program wrote (empty when it cannot
// be read).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orlenta::test_support {

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace orlenta::test_support
