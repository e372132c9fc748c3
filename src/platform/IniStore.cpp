#include "IniStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace kobarin {

namespace {

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> char16_t {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      char16_t lo = unit(i + 2);
      if (lo >= 0xDC00 && lo < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string Utf8ToUtf16(std::string_view s, bool bigEndian) {
  std::string out;
  out.reserve(s.size() * 2);
  auto put = [&](char16_t u) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    char32_t c = 0xFFFD;
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      i += 1;
    } else {
      c = n == 1 ? b : (b & (0x7F >> n));
      bool ok = true;
      for (std::size_t k = 1; k < n; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) ok = false;
        c = (c << 6) | (cb & 0x3F);
      }
      if (!ok || c > 0x10FFFF) c = 0xFFFD;
      i += ok ? n : 1;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      put(static_cast<char16_t>(0xD800 + (c >> 10)));
      put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      put(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  std::string tmp = path + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = true;
  int err = 0;  // the first failure's errno, for the caller's message
  // Keep the permissions of the file being replaced; a new file gets the usual 0644 less umask.
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    fchmod(fd, st.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  const char* p = data.data();
  std::size_t left = data.size();
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      err = n < 0 ? errno : ENOSPC;
    } else {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  if (ok && fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    errno = err;
  }
  return ok;
}

IniStore::IniStore(std::string path, bool autoFlush)
    : path_(std::move(path)), autoFlush_(autoFlush) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    // Saving over a file that is there but could not be read would throw its settings away.
    struct stat st;
    unreadable_ = stat(path_.c_str(), &st) == 0;
    return;
  }
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size <= 0) return;
  in.seekg(0);
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), kMaxFileSize);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  if (static_cast<std::size_t>(in.gcount()) < n) unreadable_ = true;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  std::string text;
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    encoding_ = Encoding::Utf16LE;
    text = Utf16ToUtf8(std::string_view(bytes).substr(2), false);
  } else if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    encoding_ = Encoding::Utf16BE;
    text = Utf16ToUtf8(std::string_view(bytes).substr(2), true);
  } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    encoding_ = Encoding::Utf8Bom;
    text = bytes.substr(3);
  } else {
    text = std::move(bytes);
  }
  Parse(std::move(text));
}

void IniStore::Parse(std::string text) {
  sections_.push_back({"", false, {}});
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(pos, end - pos);
    pos = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
      std::size_t close = t.find(']');
      if (close != std::string_view::npos) {
        sections_.push_back({std::string(Trim(t.substr(1, close - 1))), true, {}});
        continue;
      }
    }
    Line line;
    std::size_t eq = t.find('=');
    if (eq != std::string_view::npos && !t.empty() && t.front() != ';') {
      line.key = std::string(Trim(t.substr(0, eq)));
      line.value = std::string(Trim(t.substr(eq + 1)));
    }
    line.raw = std::move(raw);
    if (line.key.empty() && Trim(line.raw).empty()) continue;  // blank lines are rebuilt
    sections_.back().lines.push_back(std::move(line));
  }
}

const IniStore::Line* IniStore::Find(std::string_view section, std::string_view key) const {
  // The first section of a name and the first key in it win, as with duplicates in any INI file.
  for (const auto& s : sections_) {
    if (!s.header || !SameText(s.name, section)) continue;
    for (const auto& l : s.lines)
      if (!l.key.empty() && SameText(l.key, key)) return &l;
    return nullptr;
  }
  return nullptr;
}

bool IniStore::ValueExists(std::string_view section, std::string_view key) const {
  return Find(section, key) != nullptr;
}

std::string IniStore::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
  const Line* l = Find(section, key);
  return l ? l->value : std::string(def);
}

std::int32_t IniStore::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
  const Line* l = Find(section, key);
  if (!l) return def;
  std::string_view s = l->value;
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  // One sign only: "--5" is no number (and "--9223372036854775808" cannot be negated).
  if (s.empty() || s.front() == '-') return def;
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || p != s.data() + s.size()) return def;
  if (neg) v = -v;
  // Hexadecimal texts name bit patterns, so $FF000005 reads as the colour it was written as.
  if (base == 16 && v >= 0 && v <= 0xFFFFFFFFLL)
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  if (v < INT32_MIN || v > INT32_MAX) return def;
  return static_cast<std::int32_t>(v);
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::uint8_t> IniStore::ReadBinaryStream(std::string_view section,
                                                     std::string_view key) const {
  const Line* l = Find(section, key);
  std::vector<std::uint8_t> out;
  if (!l || l->value.size() % 2 != 0) return out;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out.reserve(l->value.size() / 2);
  for (std::size_t i = 0; i < l->value.size(); i += 2) {
    int hi = nibble(l->value[i]), lo = nibble(l->value[i + 1]);
    if (hi < 0 || lo < 0) return {};
    out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
  }
  return out;
}

void IniStore::Set(std::string_view section, std::string_view key, std::string value) {
  // Line breaks would split the entry and corrupt the lines after it.
  for (char& c : value)
    if (c == '\n' || c == '\r') c = ' ';
  Section* target = nullptr;
  for (auto& s : sections_)
    if (s.header && SameText(s.name, section)) {
      target = &s;
      break;
    }
  if (!target) {
    sections_.push_back({std::string(section), true, {}});
    target = &sections_.back();
  }
  bool found = false;
  for (auto& l : target->lines)
    if (!l.key.empty() && SameText(l.key, key)) {
      if (l.value == value) return;
      l.value = std::move(value);
      l.raw = l.key + "=" + l.value;
      found = true;
      break;
    }
  if (!found) {
    Line l{std::string(key), std::move(value), {}};
    l.raw = l.key + "=" + l.value;
    // After the last entry, before trailing comments of the section.
    target->lines.push_back(std::move(l));
  }
  dirty_ = true;
  if (autoFlush_) UpdateFile();
}

void IniStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Set(section, key, std::string(value));
}
void IniStore::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  Set(section, key, std::to_string(value));
}
void IniStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  Set(section, key, value ? "1" : "0");
}
void IniStore::WriteBinaryStream(std::string_view section, std::string_view key,
                                 const std::vector<std::uint8_t>& data) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(data.size() * 2);
  for (auto b : data) {
    s += kHex[b >> 4];
    s += kHex[b & 15];
  }
  Set(section, key, std::move(s));
}

std::string IniStore::Text() const {
  std::string out;
  for (const auto& s : sections_) {
    if (s.header) out += "[" + s.name + "]\r\n";
    for (const auto& l : s.lines) out += l.raw + "\r\n";
    if (s.header || !s.lines.empty()) out += "\r\n";
  }
  return out;
}

void IniStore::UpdateFile() {
  if (!dirty_) return;
  if (unreadable_) throw StoreWriteError("cannot read " + path_ + ": left as it is");
  std::string text = Text();
  std::string bytes;
  switch (encoding_) {
    case Encoding::Utf8:
      bytes = std::move(text);
      // A first line that begins like a byte-order mark would change how the file is read
      // back; the blank line before it is dropped again on reading.
      if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
          bytes.starts_with("\xFE\xFF"))
        bytes.insert(0, "\r\n");
      break;
    case Encoding::Utf8Bom:
      bytes = "\xEF\xBB\xBF" + text;
      break;
    case Encoding::Utf16LE:
      bytes = "\xFF\xFE" + Utf8ToUtf16(text, false);
      break;
    case Encoding::Utf16BE:
      bytes = "\xFE\xFF" + Utf8ToUtf16(text, true);
      break;
  }
  // The folder of a per-user store may not exist yet.
  std::size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    std::string dir = path_.substr(0, slash);
    for (std::size_t p = 1; p <= dir.size(); ++p)
      if (p == dir.size() || dir[p] == '/') mkdir(dir.substr(0, p).c_str(), 0700);
  }
  if (!WriteFileAtomic(path_, bytes))
    throw StoreWriteError("cannot write " + path_ + ": " + std::strerror(errno));
  dirty_ = false;
}

}  // namespace kobarin
