// IniStore: the settings store. Sections of Key=Value lines, names compared without
// regard to ASCII case, "[]" for the root section. The whole file lives in memory;
// a store in auto-flush mode writes every change through at once, otherwise
// UpdateFile writes it out. Writing is always whole-file: temporary file, then rename.
// Several programs may share one file: a save re-reads it under a lock and applies only
// the values this object changed (a write of the value it already holds is no change),
// so nobody's settings are written back stale.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kobarin {

class IniStore {
 public:
  enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Utf16LENoBom, Utf16BENoBom };

  // Loads `path` if it exists and is readable; nothing is created by reading.
  explicit IniStore(std::string path, bool autoFlush = false);

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // The bytes of a binary value; empty when absent or not valid hexadecimal.
  std::vector<std::uint8_t> ReadBinaryStream(std::string_view section, std::string_view key) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // In auto-flush mode a write that cannot reach the file stays in memory and leaves the
  // failure (see Failure) for whoever closes to report.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteBinaryStream(std::string_view section, std::string_view key,
                         const std::vector<std::uint8_t>& data);
  // Writes this object's changes into the file as it is on disk now; what others saved
  // there stays, and is not read into this object. Fails whenever the file exists but cannot
  // be read whole (too large, undecodable, not a regular file): such a file is never written
  // over. A file without write permission is never replaced. A failure is kept (Failure)
  // until a later save succeeds, so that the closing code can report it once.
  bool UpdateFile();
  // Why the last save failed; "" when it succeeded or none was tried.
  const std::string& Failure() const { return failure_; }

  const std::string& FileName() const { return path_; }
  Encoding FileEncoding() const { return encoding_; }
  bool AutoFlush() const { return autoFlush_; }
  // Why the file could not be read whole when last read; "" when it could.
  const std::string& Problem() const { return problem_; }
  // The file's text as it would be written (UTF-8, before any re-encoding).
  std::string Text() const;

  // Files larger than this are not read in full (only their head is used) and never
  // written over: a runaway file must neither stall start-up nor be cut short.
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
  struct Change {
    std::string section, key, value;
  };

  // Reads `path` into `sections`; returns why it could not be read whole ("" when it
  // could, or when there is no file), `exists` telling whether there is one.
  static std::string Load(const std::string& path, std::vector<Section>& sections,
                          Encoding& encoding, bool& exists);
  static void Parse(std::string_view text, std::vector<Section>& sections);
  static bool Apply(std::vector<Section>& sections, std::string_view section, std::string_view key,
                    const std::string& value);
  static std::string TextOf(const std::vector<Section>& sections);
  const Line* Find(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string value);
  // Saves; returns why it failed, "" on success.
  std::string Write();

  std::string path_;
  bool autoFlush_;
  std::string problem_;
  std::string failure_;
  Encoding encoding_ = Encoding::Utf8;
  std::vector<Section> sections_;
  std::vector<Change> pending_;  // not yet on disk, in the order they were made
};

// Writes `data` to `path` whole or not at all (temporary file in the same folder,
// then rename). A symbolic link is followed: its target is replaced and the link kept.
// Refuses to replace anything but a regular file. Returns false on any failure, with
// errno telling why, leaving the old file untouched.
bool WriteFileAtomic(const std::string& path, std::string_view data);

// The file a chain of symbolic links ends at (which need not exist); `path` itself when
// it is no link. False with errno set when the chain cannot be followed.
bool ResolveLinks(const std::string& path, std::string& target);

// Removes the temporary files WriteFileAtomic leaves behind when it is killed halfway,
// beside the file `path` leads to, and a lock of a process that is gone. Done only while
// holding the store's lock, so no save in progress loses its file.
void RemoveSaveLeftovers(const std::string& path);

// Reads a regular file without ever blocking on a pipe or a device.
enum class FileRead { Ok, Missing, NotRegular, TooLarge, Failed };
// Whole file: TooLarge past `limit` bytes, `out` holding the first `limit`. Otherwise
// `out` holds at most `limit` bytes from the start. Failed leaves errno telling why.
FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::string& out,
                         bool whole = true);

// ASCII case-insensitive equality.
bool SameText(std::string_view a, std::string_view b);

}  // namespace kobarin
