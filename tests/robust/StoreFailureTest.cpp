// A settings store that cannot be saved: a read-only folder, a full disk, a file that
// cannot be read, a read-only file, a file too large to read whole, text that cannot be
// decoded, a pipe where the file should be. The save fails with the reason, the old file
// stays exactly as it was, no temporary file is left, and once the cause is gone the
// next save writes everything.
// Each case runs in a child process of its own: mounts stay private to it, and a case
// that needs an ordinary user drops root there.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "IniStore.h"
#include "TestFiles.h"

namespace {

using namespace kobarin;
using kobarin::test_support::ReadAll;
using kobarin::test_support::WriteAll;
namespace fs = std::filesystem;

const char kOld[] = "; kept by hand\r\n[Option]\r\nSeparator=2\r\n";

// What a condition that replaces the file put there, to check it is still there.
std::string imposed;
bool StillImposed(const fs::path& file) {
  return ReadAll(file) == imposed;
}

// kOld as UTF-16 (little-endian) without a byte-order mark.
std::string Utf16Old() {
  std::string out;
  for (char c : std::string(kOld)) {
    out += c;
    out += '\0';
  }
  return out;
}

// Mounts made from here on are seen by this process alone.
bool PrivateMounts() {
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

struct Condition {
  const char* name;
  // Before the old file is written; "" or why the case cannot run here.
  std::string (*prepare)(const fs::path& dir);
  // Makes saving fail, and lets it work again.
  bool (*impose)(const fs::path& dir, const fs::path& file);
  // false as well when the file was not left as the condition made it
  bool (*lift)(const fs::path& dir, const fs::path& file);
  bool sameStoreRecovers;  // false: the store must be opened anew once the cause is gone
};

const Condition kConditions[] = {
    {"ReadOnlyFolder",
     [](const fs::path& dir) -> std::string {
       if (geteuid() != 0) return {};
       if (!PrivateMounts() || mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
         return "mounting is not permitted";
       return {};
     },
     [](const fs::path& dir, const fs::path&) {
       if (geteuid() != 0) return chmod(dir.c_str(), 0500) == 0;
       return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
     },
     [](const fs::path& dir, const fs::path&) {
       if (geteuid() != 0) return chmod(dir.c_str(), 0700) == 0;
       return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0;
     },
     true},
    {"FullDisk",
     [](const fs::path& dir) -> std::string {
       if (geteuid() != 0 || !PrivateMounts() ||
           mount("none", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
         return "mounting is not permitted";
       return {};
     },
     [](const fs::path& dir, const fs::path&) {
       std::ofstream fill(dir / "fill", std::ios::binary);
       const std::string block(4096, 'x');
       while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) &&
              fill.flush()) {
       }
       return true;
     },
     [](const fs::path& dir, const fs::path&) { return fs::remove(dir / "fill"); }, true},
    {"UnreadableFile",
     [](const fs::path& dir) -> std::string {
       // Root reads every file: the case runs as an ordinary user.
       if (geteuid() == 0 &&
           (chown(dir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
         return "cannot run as an ordinary user";
       return {};
     },
     [](const fs::path&, const fs::path& file) { return chmod(file.c_str(), 0) == 0; },
     [](const fs::path&, const fs::path& file) { return chmod(file.c_str(), 0600) == 0; }, false},
    {"ReadOnlyFile", [](const fs::path&) { return std::string(); },
     [](const fs::path&, const fs::path& file) { return chmod(file.c_str(), 0444) == 0; },
     [](const fs::path&, const fs::path& file) { return chmod(file.c_str(), 0644) == 0; }, true},
    // Past the size read whole, with sections after it: a save would cut them off.
    {"HugeFile", [](const fs::path&) { return std::string(); },
     [](const fs::path&, const fs::path& file) {
       std::string tail = "[Junk]\r\n";
       for (int i = 0; tail.size() <= IniStore::kMaxFileSize; ++i)
         tail += "Line" + std::to_string(i) + "=" + std::string(100, 'x') + "\r\n";
       tail += "[Tail]\r\nLast=1\r\n";
       imposed = kOld + tail;
       return WriteAll(file, imposed);
     },
     [](const fs::path&, const fs::path& file) {
       return StillImposed(file) && WriteAll(file, kOld);
     },
     true},
    // UTF-16 without a byte-order mark whose last character is half a surrogate pair.
    {"UndecodableText", [](const fs::path&) { return std::string(); },
     [](const fs::path&, const fs::path& file) {
       imposed = Utf16Old() + std::string("\x00\xD8", 2);
       return WriteAll(file, imposed);
     },
     [](const fs::path&, const fs::path& file) {
       return StillImposed(file) && WriteAll(file, kOld);
     },
     true},
    // Opening a pipe for reading waits for a writer that never comes.
    {"PipeInsteadOfFile", [](const fs::path&) { return std::string(); },
     [](const fs::path&, const fs::path& file) {
       return fs::remove(file) && mkfifo(file.c_str(), 0600) == 0;
     },
     [](const fs::path&, const fs::path& file) {
       return fs::is_fifo(fs::symlink_status(file)) && fs::remove(file) && WriteAll(file, kOld);
     },
     true},
};

// The case itself, in the child: "" when all is well, else what went wrong.
std::string RunCase(const Condition& c, const fs::path& dir) {
  const fs::path file = dir / "kobarin.ini";
  if (!WriteAll(file, kOld)) return "cannot write the old file";
  if (!c.impose(dir, file)) return std::string("cannot impose the condition: ") + strerror(errno);
  auto leftovers = [&] {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "kobarin.ini" && e.path().filename() != "fill") return true;
    return false;
  };

  IniStore atClose(file.string());
  IniStore through(file.string(), true);
  std::string why;
  for (IniStore* s : {&atClose, &through}) {
    const char* mode = s->AutoFlush() ? "written at every change" : "written at close";
    s->WriteInteger("Option", "Separator", 0);
    if (s->UpdateFile()) return std::string(mode) + ": the save did not fail";
    why = s->Failure();
    if (s->ReadInteger("Option", "Separator", 1) != 0) return std::string(mode) + ": value lost";
    if (!c.lift(dir, file))
      return std::string(mode) + ": the file was changed, or the condition cannot be lifted";
    if (ReadAll(file) != kOld) return std::string(mode) + ": the old file was changed";
    if (leftovers()) return std::string(mode) + ": a temporary file was left";
    if (!c.impose(dir, file)) return "cannot impose the condition again";
  }
  if (why.find(file.string()) == std::string::npos) return "the error names no file: " + why;
  if (why.find("Success") != std::string::npos) return "the error gives no reason: " + why;

  if (!c.lift(dir, file)) return "cannot lift the condition";
  IniStore reopened(file.string(), true);
  IniStore& s = c.sameStoreRecovers ? through : reopened;
  if (&s == &reopened) s.WriteInteger("Option", "Separator", 0);
  if (!s.UpdateFile()) return "the save after the cause was gone failed: " + s.Failure();
  IniStore back(file.string());
  if (back.ReadInteger("Option", "Separator", 1) != 0) return "the value was not saved later";
  if (ReadAll(file).find("; kept by hand") == std::string::npos) return "a comment was lost";
  return {};
}

void PrintTo(const Condition& c, std::ostream* os) {
  *os << c.name;
}

class StoreFailure : public testing::TestWithParam<Condition> {};

TEST_P(StoreFailure, OldFileStaysAndNothingIsLost) {
  const Condition& c = GetParam();
  char tmpl[] = "/tmp/kobarin-fail-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFd[0]);
    alarm(60);  // a store that hangs on the file fails rather than stalls the run
    std::string skip = c.prepare(dir);
    std::string out = skip.empty() ? RunCase(c, dir) : "SKIP " + skip;
    (void)!write(pipeFd[1], out.data(), out.size());
    _exit(0);
  }
  close(pipeFd[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::error_code ec;
  fs::permissions(dir, fs::perms::owner_all, ec);
  fs::remove_all(dir, ec);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case crashed";
  if (out.rfind("SKIP ", 0) == 0) GTEST_SKIP() << out.substr(5);
  EXPECT_EQ(out, "");
}

INSTANTIATE_TEST_SUITE_P(Conditions, StoreFailure, testing::ValuesIn(kConditions),
                         [](const testing::TestParamInfo<Condition>& i) { return i.param.name; });

}  // namespace
