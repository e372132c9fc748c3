// Whole files in and out, for the tests that set up or inspect what the program keeps.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kobarin::test_support {

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// False when the file could not be written (a folder in the way, no rights).
inline bool WriteAll(const std::filesystem::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary);
  out << data;
  return static_cast<bool>(out.flush());
}

}  // namespace kobarin::test_support
