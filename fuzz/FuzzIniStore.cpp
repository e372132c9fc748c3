// The settings store: any file is read, every entry it holds is read back in every way the
// program reads settings, then one setting is written and the file saved and read again.
// The written setting must come back, and every other one must read as before.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzFiles.h"
#include "FuzzInput.h"
#include "IniStore.h"

using namespace kobarin;
using namespace kobarin::fuzz;

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Section and key names that appear in the bytes, found the simple way.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  while (!text.empty() && names.size() < 64) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.front() == '[') {
      section = std::string(Trim(line.substr(1, line.find(']') - 1)));
    } else if (const size_t eq = line.find('='); eq != std::string_view::npos) {
      names.emplace_back(section, std::string(Trim(line.substr(0, eq))));
    }
  }
  return names;
}

// Everything a setting reads as.
std::string Readings(const IniStore& store, const std::string& section, const std::string& key) {
  std::string r = store.ValueExists(section, key) ? "1" : "0";
  r += store.ReadString(section, key, "\x01") + '\x02';
  r += std::to_string(store.ReadInteger(section, key, -7)) + '\x02';
  r += store.ReadBool(section, key, true) ? '1' : '0';
  const auto bytes = store.ReadBinaryStream(section, key);
  r.append(bytes.begin(), bytes.end());
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  // The setting the program writes: one of its own names, and any value.
  static const std::pair<const char*, const char*> kNames[] = {
      {"Option", "CopyFormat"}, {"", "CustomKey"}, {"Memory", "Memory"}, {"Position", "Left"}};
  const auto& [section, key] = in.Pick(kNames);
  const std::string value = in.Text();
  const std::string file = in.Rest();

  const std::string path = ScratchDir() + "/kobarin.ini";
  WriteScratchFile(path, file);
  std::vector<std::pair<std::string, std::string>> names = NamesIn(file);
  for (const auto& n : kNames) names.emplace_back(n.first, n.second);
  std::vector<std::string> before;
  IniStore::Encoding encoding;
  {
    IniStore store(path);
    encoding = store.FileEncoding();
    for (const auto& [s, k] : names) before.push_back(Readings(store, s, k));
    store.WriteString(section, key, value);
    // A file that could not be read whole is never written over.
    const bool refused = !store.UpdateFile();
    if (refused) {
      if (store.Problem().empty()) Fail("a store that was read whole could not be saved");
      if (ReadScratchFile(path) != file) Fail("a store that could not be read was written over");
      return 0;
    }
    if (!store.Problem().empty()) Fail("a store that could not be read was saved");
  }
  IniStore again(path);
  // Text that would be read as another encoding without a byte-order mark gets one.
  const auto order = [](IniStore::Encoding e) {
    using E = IniStore::Encoding;
    return e == E::Utf16LENoBom   ? E::Utf16LE
           : e == E::Utf16BENoBom ? E::Utf16BE
           : e == E::Utf8Bom      ? E::Utf8
                                  : e;
  };
  if (order(again.FileEncoding()) != order(encoding))
    Fail("the store changed its encoding when saved");
  // Line breaks and NUL bytes become blanks, and blanks around a value are not kept.
  std::string expected = value;
  for (char& c : expected)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  expected = std::string(Trim(expected));
  const bool utf16 =
      encoding != IniStore::Encoding::Utf8 && encoding != IniStore::Encoding::Utf8Bom;
  if ((!utf16 || Utf8Chars(expected, true) >= 0) && again.ReadString(section, key, "") != expected)
    Fail(std::string("the setting [") + section + "] " + key + " did not come back");
  for (size_t i = 0; i < names.size(); ++i) {
    const auto& [s, k] = names[i];
    if (SameText(s, section) && SameText(k, key)) continue;
    if (Readings(again, s, k) != before[i]) Fail("the setting [" + s + "] " + k + " changed");
  }
  return 0;
}
