#include "OptionCore.h"

#include <filesystem>
#include <system_error>

#include "IniStore.h"

namespace kobarin {

namespace fs = std::filesystem;

long long DivRoundHalfEven(long long num, long long den) {
  long long q = num / den;
  long long r = num % den;
  if (r < 0) {  // floor division
    r += den;
    --q;
  }
  if (2 * r > den || (2 * r == den && (q & 1))) ++q;
  return q;
}

int OpacityToPercent(int alpha) {
  return static_cast<int>(DivRoundHalfEven(static_cast<long long>(alpha) * 100, 255));
}

int PercentToOpacity(int percent) {
  return static_cast<int>(DivRoundHalfEven(static_cast<long long>(percent) * 255, 100));
}

std::string StripAccelerator(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // "(&X)" with one ASCII character for X goes whole.
    if (s[i] == '(' && i + 3 < s.size() && s[i + 1] == '&' && s[i + 2] != '&' &&
        static_cast<unsigned char>(s[i + 2]) < 0x80 && s[i + 3] == ')') {
      i += 3;
      continue;
    }
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

ShortCut HotKeyFromPress(ShortCut pressed) {
  const std::uint8_t vk = pressed & 0xFF;
  // Shift, Ctrl, Alt (0x10 to 0x12, and their left and right twins), the logo keys.
  const bool modifierKey = (vk >= 0x10 && vk <= 0x12) || (vk >= 0xA0 && vk <= 0xA5) || vk == 0x5B ||
                           vk == 0x5C || vk == 0;
  if (modifierKey) return 0;
  if ((pressed & (scShift | scCtrl | scAlt)) == 0) pressed |= scCtrl | scAlt;
  return pressed;
}

std::optional<std::string> SkinFileInFolder(const std::string& folder, const std::string& name) {
  std::string n = name;
  for (char& c : n)
    if (c == '\\') c = '/';
  if (n.empty() || folder.empty()) return std::nullopt;
  const fs::path rel(n);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;

  // Skins made on a desktop that ignores letter case name their files loosely.
  fs::path found(folder);
  try {
    for (const auto& part : rel) {
      if (part.empty() || part == ".") continue;
      fs::path exact = found / part;
      std::error_code ec;
      if (!fs::exists(exact, ec) && fs::is_directory(found, ec)) {
        for (const auto& entry : fs::directory_iterator(found, ec))
          if (SameText(entry.path().filename().string(), part.string())) {
            exact = entry.path();
            break;
          }
      }
      found = exact;
    }
  } catch (const fs::filesystem_error&) {
    return std::nullopt;
  }

  // A link inside the folder may still lead out of it.
  std::error_code ec;
  fs::path base = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return std::nullopt;
  if (base.has_relative_path() && base.filename().empty()) base = base.parent_path();
  const fs::path full = fs::weakly_canonical(found, ec);
  if (ec) return std::nullopt;
  auto b = base.begin();
  auto f = full.begin();
  for (; b != base.end(); ++b, ++f)
    if (f == full.end() || *f != *b) return std::nullopt;
  if (f == full.end()) return std::nullopt;  // the folder itself
  return found.lexically_normal().string();
}

}  // namespace kobarin
