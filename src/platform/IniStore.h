// IniStore: the settings store. Sections of Key=Value lines, names compared without
// regard to ASCII case, "[]" for the root section. The whole file lives in memory;
// a store in auto-flush mode writes every change through at once, otherwise
// UpdateFile writes it out. Writing is always whole-file: temporary file, then rename.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kobarin {

// A change could not be written to disk.
class StoreWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IniStore {
 public:
  enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

  // Loads `path` if it exists and is readable; nothing is created by reading.
  explicit IniStore(std::string path, bool autoFlush = false);

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // The bytes of a binary value; empty when absent or not valid hexadecimal.
  std::vector<std::uint8_t> ReadBinaryStream(std::string_view section, std::string_view key) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // Writes throw StoreWriteError in auto-flush mode when the file cannot be written;
  // the value stays in memory either way.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteBinaryStream(std::string_view section, std::string_view key,
                         const std::vector<std::uint8_t>& data);
  // Writes the file out when something changed. Throws StoreWriteError on failure, and
  // for a file that exists but could not be read in full, which is never replaced.
  void UpdateFile();

  const std::string& FileName() const { return path_; }
  Encoding FileEncoding() const { return encoding_; }
  bool AutoFlush() const { return autoFlush_; }
  // The file's text as it would be written (UTF-8, before any re-encoding).
  std::string Text() const;

  // Files larger than this are not read: a runaway file must not stall start-up.
  static constexpr std::size_t kMaxFileSize = 16u << 20;

 private:
  struct Line {
    std::string key;  // empty for a line that is not Key=Value (kept as it stands)
    std::string value;
    std::string raw;
  };
  struct Section {
    std::string name;
    bool header = true;  // false for lines before the first header
    std::vector<Line> lines;
  };

  void Parse(std::string text);
  const Line* Find(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string value);

  std::string path_;
  bool autoFlush_;
  bool dirty_ = false;
  bool unreadable_ = false;
  Encoding encoding_ = Encoding::Utf8;
  std::vector<Section> sections_;
};

// Writes `data` to `path` whole or not at all (temporary file in the same folder,
// then rename). Returns false on any failure, with errno telling why, leaving the old
// file untouched.
bool WriteFileAtomic(const std::string& path, std::string_view data);

// ASCII case-insensitive equality.
bool SameText(std::string_view a, std::string_view b);

}  // namespace kobarin
