// Key files (.kbk) and the stored key map: any file is loaded the way the main window and
// the key customization dialog load it, spread over the dialog's fields and gathered back.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzFiles.h"
#include "FuzzInput.h"
#include "IniStore.h"
#include "KeyCustomCore.h"
#include "KeyMap.h"
#include "NumberFormat.h"

using namespace kobarin;
using namespace kobarin::fuzz;

namespace {

void CheckLoaded(const TKobarinKeyList& list, bool jp) {
  for (const TKobarinKey& k : list) {
    // The lookup finds a binding of every shortcut in the map.
    const DKCode found = FindShortCut(list, k.ShortCut);
    if (std::none_of(list.begin(), list.end(), [&](const TKobarinKey& o) {
          return o.ShortCut == k.ShortCut && o.DKCode == found;
        }))
      Fail("FindShortCut gave a key the shortcut is not bound to");
    KeyHint(list, k.DKCode, jp);
    HotKeyText(k.ShortCut, jp);
  }
}

// The dialog's fields hold bindings of the map only, and gathering them back loses none of
// the fields.
void CheckFields(const TKobarinKeyList& list) {
  const THotKeyFields fields = PlaceKeyList(list);
  std::multimap<ShortCut, DKCode> bound;
  for (const TKobarinKey& k : list) bound.emplace(k.ShortCut, k.DKCode);
  const auto& rows = KeyCustomRows();
  for (size_t row = 0; row < fields.size(); ++row)
    for (ShortCut sc : fields[row]) {
      if (sc == 0) continue;
      const auto [first, last] = bound.equal_range(sc);
      if (std::none_of(first, last, [&](const auto& b) { return b.second == rows[row].code; }))
        Fail("a field shows a shortcut its key does not have");
    }
  TKobarinKeyList gathered{};
  const TKeyListProblem problem = kobarin::CheckFields(fields, gathered);
  const int filled = FilledFieldCount(fields);
  if (filled <= kKeyListSize && problem.kind == TKeyListProblem::TooMany)
    Fail("the fields were refused as too many");
  if (filled <= kKeyListSize &&
      std::count_if(gathered.begin(), gathered.end(),
                    [](const TKobarinKey& k) { return k.ShortCut != 0; }) != filled)
    Fail("gathering the fields lost some");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const bool jp = in.Bool();
  const std::string version = in.Text();
  const std::string bytes = in.Rest();
  const std::string path = ScratchDir() + "/keys.kbk";
  WriteScratchFile(path, bytes);

  TKobarinKeyList list{};
  if (LoadKeyFile(path, list)) {
    if (!std::is_sorted(list.begin(), list.end(), [](const TKobarinKey& a, const TKobarinKey& b) {
          return a.ShortCut < b.ShortCut;
        }))
      Fail("a loaded key file is not sorted");
    CheckLoaded(list, jp);
  } else if (bytes.size() == kKeyListBytes) {
    Fail("a key file of the right length was refused");
  }

  TKobarinKeyList head{};
  const KeyFileRead read = ReadKeyFileHead(path, head);
  if ((read == KeyFileRead::Ok) != (bytes.size() >= kKeyListBytes))
    Fail("the dialog's reading of a key file depends on more than its length");
  if (read == KeyFileRead::Ok) CheckFields(head);

  // The same bytes as the stored map of the settings, with a stored version.
  const std::string ini = ScratchDir() + "/keys.ini";
  WriteScratchFile(ini, "");
  {
    IniStore store(ini);
    store.WriteString("", "Version", version);
    store.WriteBinaryStream("", "CustomKey", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    const TKobarinKeyList stored = ReadCustomKey(store, "5.8.2.2490", jp, NumberLocale{});
    CheckLoaded(stored, jp);
  }
  return 0;
}
