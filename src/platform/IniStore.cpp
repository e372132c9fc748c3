#include "IniStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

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

// `ok` turns false for an odd byte or a lone surrogate: text that would not survive
// being written back.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, bool& ok) {
  std::string out;
  out.reserve(bytes.size());
  ok = bytes.size() % 2 == 0;
  auto unit = [&](std::size_t i) -> char16_t {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
      ok = false;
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

// A UTF-16 file without a byte-order mark shows itself by its zero bytes: the keys,
// brackets and line breaks of a store are ASCII, whose high byte is zero.
bool LooksLikeUtf16(std::string_view bytes, bool& bigEndian) {
  const std::size_t units = bytes.size() / 2;
  if (units < 2) return false;
  std::size_t zeroLow = 0, zeroHigh = 0;  // zero bytes at even and at odd offsets
  for (std::size_t i = 0; i < units * 2; ++i)
    if (bytes[i] == '\0') ++(i % 2 ? zeroHigh : zeroLow);
  if (zeroHigh * 4 >= units && zeroLow * 4 < zeroHigh) {
    bigEndian = false;
    return true;
  }
  if (zeroLow * 4 >= units && zeroHigh * 4 < zeroLow) {
    bigEndian = true;
    return true;
  }
  return false;
}

// The temporary file of a save: the file's name, this mark and mkstemp's six characters.
constexpr std::string_view kSaveMark = ".save-";
constexpr std::size_t kSaveRandom = 6;

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

QString LockName(const std::string& target) {
  return QFile::decodeName(QByteArray::fromStdString(target + ".lock"));
}

// A process killed just after creating its lock file (or the file that guards removing
// a stale one) leaves it empty, and such a file would pass for held for half a minute.
// A live holder keeps an flock on its lock file from the moment it is made, so a file
// that is no longer new and can be flocked has no holder.
void ClearDeadLocks(const std::string& target) {
  std::string lock = target + ".lock";
  for (int depth = 0; depth < 4; ++depth, lock += ".rmlock") {
    struct stat st;
    if (lstat(lock.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) || time(nullptr) - st.st_mtime < 2) continue;
    int fd = open(lock.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(lock.c_str());
    close(fd);
  }
}

// A key that would not read back bare is quoted, with \ escapes for \, " and line breaks.
bool NeedsQuotes(std::string_view key) {
  if (key.empty()) return false;
  if (key.find_first_of("=\r\n") != std::string_view::npos) return true;
  char first = key.front(), last = key.back();
  return first == '[' || first == ';' || first == '"' || first == ' ' || first == '\t' ||
         last == ' ' || last == '\t';
}

std::string KeyText(std::string_view key) {
  if (!NeedsQuotes(key)) return std::string(key);
  std::string out = "\"";
  for (char c : key) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A quoted key at the start of `t`, and the rest of the line after it; false when `t`
// does not start with one.
bool ReadQuotedKey(std::string_view t, std::string& key, std::string_view& rest) {
  if (t.empty() || t.front() != '"') return false;
  key.clear();
  for (std::size_t i = 1; i < t.size(); ++i) {
    char c = t[i];
    if (c == '"') {
      rest = t.substr(i + 1);
      return true;
    }
    if (c == '\\' && i + 1 < t.size()) {
      char e = t[++i];
      key += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    } else {
      key += c;
    }
  }
  return false;
}

// A file whose write bits are all off was made read-only on purpose, even where the
// user's rights would allow writing it.
bool Writable(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::string& out, bool whole) {
  out.clear();
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
  // Opening a pipe or a device could wait forever, or do something.
  if (!S_ISREG(st.st_mode)) return FileRead::NotRegular;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FileRead::NotRegular;  // replaced after the check above
  }
  const std::size_t want = whole ? limit + 1 : limit;
  out.resize(std::min(want, static_cast<std::size_t>(st.st_size) + 1));
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (got == want) break;
      out.resize(std::min(want, got * 2 + 4096));
    }
    ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      out.clear();
      errno = err;
      return FileRead::Failed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  out.resize(got);
  if (whole && got > limit) {
    out.resize(limit);
    return FileRead::TooLarge;
  }
  return FileRead::Ok;
}

bool ResolveLinks(const std::string& path, std::string& target) {
  target = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char buf[PATH_MAX];
    ssize_t n = readlink(target.c_str(), buf, sizeof buf);
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) == sizeof buf) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::string link(buf, static_cast<std::size_t>(n));
    if (link.empty()) {
      errno = ENOENT;
      return false;
    }
    if (link.front() == '/' || target.find('/') == std::string::npos)
      target = link;
    else
      target = target.substr(0, target.rfind('/') + 1) + link;
  }
  errno = ELOOP;
  return false;
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  // Through a link (a dotfile setup), the file it points at is what gets replaced; the
  // temporary file goes beside it so that the rename stays within one file system.
  std::string target;
  if (!ResolveLinks(path, target)) return false;
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  std::string tmp = target + std::string(kSaveMark) + std::string(kSaveRandom, 'X');
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  int err = 0;  // the first failure's errno, for the caller's message
  // Keep the permissions of the file being replaced; a new file gets the usual 0644 less umask.
  if (exists) {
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
  if (ok && rename(tmp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(tmp.c_str());
    errno = err;
    return false;
  }
  // The new name is on disk too, not just the new contents.
  int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

void RemoveSaveLeftovers(const std::string& path) {
  std::string target;
  if (!ResolveLinks(path, target)) return;
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(target.rfind('/') + 1);
  const std::string prefix = name + std::string(kSaveMark);
  std::vector<std::string> leftovers;
  bool lockLeft = false;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = readdir(dir)) {
    std::string_view n = e->d_name;
    if (n.starts_with(name + ".lock")) lockLeft = true;
    if (n.size() != prefix.size() + kSaveRandom || !n.starts_with(prefix)) continue;
    std::string_view random = n.substr(prefix.size());
    if (std::all_of(random.begin(), random.end(), [](char c) {
          return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }))
      leftovers.emplace_back(n);
  }
  closedir(dir);
  if (leftovers.empty() && !lockLeft) return;
  // Taking the lock also clears one that a killed process left.
  ClearDeadLocks(target);
  QLockFile lock(LockName(target));
  if (!lock.tryLock(0)) return;
  for (const std::string& n : leftovers) {
    const std::string p = folder + "/" + n;
    struct stat st;
    if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(p.c_str());
  }
}

std::string IniStore::Load(const std::string& path, std::vector<Section>& sections,
                           Encoding& encoding, bool& exists) {
  sections.clear();
  encoding = Encoding::Utf8;
  exists = false;
  std::string bytes;
  std::string problem;
  switch (ReadRegularFile(path, kMaxFileSize, bytes)) {
    case FileRead::Missing:
      return {};
    case FileRead::NotRegular:
      exists = true;
      return "not a regular file";
    case FileRead::Failed:
      exists = true;
      return std::strerror(errno);
    case FileRead::TooLarge:
      // The head still gives this session its settings; the file is left alone.
      problem = "larger than " + std::to_string(kMaxFileSize >> 20) + " MiB";
      break;
    case FileRead::Ok:
      break;
  }
  exists = true;
  std::string text;
  bool decoded = true;
  bool bigEndian = false;
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    encoding = Encoding::Utf16LE;
    text = Utf16ToUtf8(std::string_view(bytes).substr(2), false, decoded);
  } else if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    encoding = Encoding::Utf16BE;
    text = Utf16ToUtf8(std::string_view(bytes).substr(2), true, decoded);
  } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    encoding = Encoding::Utf8Bom;
    text = bytes.substr(3);
  } else if (LooksLikeUtf16(bytes, bigEndian)) {
    encoding = bigEndian ? Encoding::Utf16BENoBom : Encoding::Utf16LENoBom;
    text = Utf16ToUtf8(bytes, bigEndian, decoded);
  } else {
    // Bytes that are no UTF-8 are kept as they stand, but text full of zero bytes is
    // some encoding not understood here, and writing lines into it would ruin it.
    decoded = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0')) * 8 <
              std::max<std::size_t>(bytes.size(), 1);
    text = std::move(bytes);
  }
  Parse(text, sections);
  if (problem.empty() && !decoded) problem = "text in an encoding that cannot be read";
  return problem;
}

IniStore::IniStore(std::string path, bool autoFlush)
    : path_(std::move(path)), autoFlush_(autoFlush) {
  bool exists = false;
  problem_ = Load(path_, sections_, encoding_, exists);
}

void IniStore::Parse(std::string_view text, std::vector<Section>& sections) {
  sections.push_back({"", false, {}});
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string raw(text.substr(pos, end - pos));
    pos = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
      std::size_t close = t.find(']');
      if (close != std::string_view::npos) {
        sections.push_back({std::string(Trim(t.substr(1, close - 1))), true, {}});
        continue;
      }
    }
    Line line;
    std::string_view rest;
    if (ReadQuotedKey(t, line.key, rest) && !Trim(rest).empty() && Trim(rest).front() == '=') {
      line.value = std::string(Trim(Trim(rest).substr(1)));
    } else {
      line.key.clear();
      std::size_t eq = t.find('=');
      if (eq != std::string_view::npos && !t.empty() && t.front() != ';') {
        line.key = std::string(Trim(t.substr(0, eq)));
        line.value = std::string(Trim(t.substr(eq + 1)));
      }
    }
    line.raw = std::move(raw);
    if (line.key.empty() && Trim(line.raw).empty()) continue;  // blank lines are rebuilt
    sections.back().lines.push_back(std::move(line));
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

bool IniStore::Apply(std::vector<Section>& sections, std::string_view section, std::string_view key,
                     const std::string& value) {
  Section* target = nullptr;
  for (auto& s : sections)
    if (s.header && SameText(s.name, section)) {
      target = &s;
      break;
    }
  if (!target) {
    sections.push_back({std::string(section), true, {}});
    target = &sections.back();
  }
  for (auto& l : target->lines)
    if (!l.key.empty() && SameText(l.key, key)) {
      if (l.value == value) return false;
      l.value = value;
      l.raw = KeyText(l.key) + "=" + l.value;
      return true;
    }
  Line l{std::string(key), value, {}};
  l.raw = KeyText(l.key) + "=" + l.value;
  // After the last entry, before trailing comments of the section.
  target->lines.push_back(std::move(l));
  return true;
}

void IniStore::Set(std::string_view section, std::string_view key, std::string value) {
  // Line breaks would split the entry and corrupt the lines after it; a NUL byte would make
  // a UTF-8 file read back as UTF-16.
  for (char& c : value)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  if (!Apply(sections_, section, key, value)) return;
  auto same = std::find_if(pending_.begin(), pending_.end(), [&](const Change& c) {
    return SameText(c.section, section) && SameText(c.key, key);
  });
  if (same != pending_.end())
    same->value = std::move(value);
  else
    pending_.push_back({std::string(section), std::string(key), std::move(value)});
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

std::string IniStore::TextOf(const std::vector<Section>& sections) {
  std::string out;
  for (const auto& s : sections) {
    if (s.header) out += "[" + s.name + "]\r\n";
    for (const auto& l : s.lines) out += l.raw + "\r\n";
    if (s.header || !s.lines.empty()) out += "\r\n";
  }
  return out;
}

std::string IniStore::Text() const {
  return TextOf(sections_);
}

bool IniStore::UpdateFile() {
  failure_ = Write();
  return failure_.empty();
}

std::string IniStore::Write() {
  auto unreadable = [this] { return "cannot read " + path_ + ": " + problem_ + "; left as it is"; };
  if (pending_.empty()) return problem_.empty() ? std::string() : unreadable();
  // The folder of a per-user store may not exist yet.
  const std::string dir = FolderOf(path_);
  for (std::size_t p = 1; p <= dir.size(); ++p)
    if (p == dir.size() || dir[p] == '/') mkdir(dir.substr(0, p).c_str(), 0700);
  auto failed = [this](int err) { return "cannot write " + path_ + ": " + std::strerror(err); };
  std::string target;
  if (!ResolveLinks(path_, target)) return failed(errno);

  // Another instance may have saved since this one read the file: the save starts from
  // what is on disk now. Where no lock file can be made, no file can be written either,
  // and the save below fails with the real reason.
  ClearDeadLocks(target);
  QLockFile lock(LockName(target));
  if (!lock.tryLock(10000) && lock.error() == QLockFile::LockFailedError)
    return "cannot write " + path_ + ": locked by another program (" + target + ".lock)";
  std::vector<Section> fresh;
  Encoding encoding = Encoding::Utf8;
  bool exists = false;
  std::string problem = Load(target, fresh, encoding, exists);
  if (!problem.empty()) {
    problem_ = std::move(problem);
    return unreadable();
  }
  if (exists && !Writable(target))
    return "cannot write " + path_ + ": " + std::strerror(EACCES) + " (the file is read-only)";
  for (const Change& c : pending_) Apply(fresh, c.section, c.key, c.value);

  std::string text = TextOf(fresh);
  std::string bytes;
  switch (encoding) {
    case Encoding::Utf8Bom:
      bytes = "\xEF\xBB\xBF" + text;
      break;
    case Encoding::Utf16LE:
      bytes = "\xFF\xFE" + Utf8ToUtf16(text, false);
      break;
    case Encoding::Utf16BE:
      bytes = "\xFE\xFF" + Utf8ToUtf16(text, true);
      break;
    case Encoding::Utf8:
    case Encoding::Utf16LENoBom:
    case Encoding::Utf16BENoBom:
      // A first line that begins like a byte-order mark would change how the file is read
      // back; the blank line before it is dropped again on reading.
      if (text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE") ||
          text.starts_with("\xFE\xFF"))
        text.insert(0, "\r\n");
      if (encoding == Encoding::Utf8) {
        bytes = std::move(text);
        // Zero bytes in the values of a hostile file could make it read back as UTF-16.
        bool big = false;
        if (LooksLikeUtf16(bytes, big)) {
          bytes.insert(0, "\xEF\xBB\xBF");
          encoding = Encoding::Utf8Bom;
        }
      } else {
        const bool big = encoding == Encoding::Utf16BENoBom;
        bytes = Utf8ToUtf16(text, big);
        // Text with too few ASCII characters would not be recognised as UTF-16 when read
        // again: such a file gets its byte-order mark.
        bool seenBig = false;
        if (!LooksLikeUtf16(bytes, seenBig) || seenBig != big) {
          bytes.insert(0, big ? "\xFE\xFF" : "\xFF\xFE");
          encoding = big ? Encoding::Utf16BE : Encoding::Utf16LE;
        }
      }
      break;
  }
  if (!WriteFileAtomic(target, bytes)) return failed(errno);
  // What others saved is not taken in: the callers write back whole windows of values
  // they read at the start, and a value this object has not changed must stay theirs.
  encoding_ = encoding;
  pending_.clear();
  problem_.clear();
  return {};
}

}  // namespace kobarin
