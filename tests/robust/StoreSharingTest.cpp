// The store among other programs and files: two instances saving into one store, a
// store or key file reached through a symbolic link, and pipes or folders chosen as key
// files, which must be refused at once rather than wait for a writer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "IniStore.h"
#include "KeyMap.h"
#include "TestFiles.h"

namespace {

using namespace kobarin;
using kobarin::test_support::ReadAll;
using kobarin::test_support::WriteAll;
namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kobarin-share-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

using TwoInstances = TempDir;

const char kShared[] =
    "; the user's notes\r\n[Option]\r\nSeparator=1\r\nAngleUnit=1\r\n\r\n[Memory]\r\nMemory=0\r\n";

// Two windows open on one store (single instance is off by default), each changing
// something of its own and one value both change; the later save wins that value only.
// A window writes back everything it shows when it closes: what it never changed must
// not undo the other's change.
TEST_F(TwoInstances, EachKeepsTheOthersChanges) {
  for (bool writeThrough : {false, true}) {
    SCOPED_TRACE(writeThrough ? "written at every change" : "written at close");
    const fs::path file = dir_ / (writeThrough ? "through.ini" : "atclose.ini");
    WriteAll(file, kShared);
    IniStore a(file.string(), writeThrough), b(file.string(), writeThrough);
    a.WriteInteger("Option", "Separator", 2);
    b.WriteInteger("Option", "AngleUnit", 3);
    a.WriteString("Memory", "Memory", "5");
    b.WriteString("Memory", "Memory", "7");
    b.WriteString("New", "Key", "b");
    a.UpdateFile();
    b.UpdateFile();
    a.WriteString("Memory", "Memory", "5");    // what A holds already
    a.WriteInteger("Option", "AngleUnit", 1);  // as A read it
    a.WriteInteger("Option", "RoundMode", 0);
    a.UpdateFile();

    IniStore back(file.string());
    EXPECT_EQ(back.ReadInteger("Option", "Separator", 0), 2);
    EXPECT_EQ(back.ReadInteger("Option", "AngleUnit", 0), 3);
    EXPECT_EQ(back.ReadInteger("Option", "RoundMode", 9), 0);
    EXPECT_EQ(back.ReadString("Memory", "Memory", ""), "7");
    EXPECT_EQ(back.ReadString("New", "Key", ""), "b");
    EXPECT_NE(ReadAll(file).find("; the user's notes"), std::string::npos);
    EXPECT_EQ(Names(dir_).count(file.filename().string() + ".lock"), 0u);
  }
}

// Two processes saving at the same moments, as two instances closing together do: every
// value of both ends up in the file.
TEST_F(TwoInstances, ConcurrentSavesLoseNothing) {
  const fs::path file = dir_ / "kobarin.ini";
  WriteAll(file, kShared);
  constexpr int kWrites = 120;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t pids[2];
  for (int child = 0; child < 2; ++child) {
    pids[child] = fork();
    ASSERT_GE(pids[child], 0);
    if (pids[child] == 0) {
      alarm(60);
      close(go[1]);
      // Both have read the file before either saves.
      IniStore s(file.string(), child == 0);
      char c;
      (void)!read(go[0], &c, 1);
      const std::string section = "Child" + std::to_string(child);
      for (int i = 0; i < kWrites; ++i) {
        s.WriteInteger(section, "Key" + std::to_string(i), i);
        s.WriteInteger(section, "Count", i + 1);
        if (child == 1 && i % 10 == 9 && !s.UpdateFile()) _exit(2);
      }
      if (!s.UpdateFile()) _exit(2);
      _exit(0);
    }
  }
  close(go[0]);
  close(go[1]);  // both start
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a saving process failed";
  }
  IniStore back(file.string());
  for (int child = 0; child < 2; ++child) {
    const std::string section = "Child" + std::to_string(child);
    EXPECT_EQ(back.ReadInteger(section, "Count", 0), kWrites) << section;
    for (int i = 0; i < kWrites; ++i)
      ASSERT_EQ(back.ReadInteger(section, "Key" + std::to_string(i), -1), i) << section;
  }
  EXPECT_EQ(back.ReadInteger("Option", "AngleUnit", 0), 1);
  EXPECT_EQ(Names(dir_), std::set<std::string>{"kobarin.ini"});
}

using Links = TempDir;

// A store or key file kept elsewhere and linked into place (dotfiles): the save goes to
// the file the link leads to, the link stays a link, and nothing is left anywhere.
TEST_F(Links, SavesReplaceTheTargetAndKeepTheLink) {
  struct Case {
    const char* name;
    const char* link;     // what the link in "place" holds
    const char* chained;  // when set, "dotfiles/<chained>" is a link to the real file
    bool targetExists;
  };
  const Case cases[] = {
      {"absolute", nullptr, nullptr, true},
      {"relative", "../dotfiles/real", nullptr, true},
      {"chain", nullptr, "middle", true},
      {"dangling", nullptr, nullptr, false},
  };
  struct Saver {
    const char* name;
    std::function<void(const fs::path&)> save;
    std::function<bool(const fs::path&)> saved;  // reads back what was saved
  };
  TKobarinKeyList keys = DefaultKeyList(false);
  const Saver savers[] = {
      {"store",
       [](const fs::path& p) {
         IniStore s(p.string());
         s.WriteInteger("Option", "Separator", 2);
         s.UpdateFile();
       },
       [](const fs::path& p) {
         return IniStore(p.string()).ReadInteger("Option", "Separator", 0) == 2;
       }},
      {"store written at every change",
       [](const fs::path& p) { IniStore(p.string(), true).WriteInteger("Option", "Separator", 2); },
       [](const fs::path& p) {
         return IniStore(p.string()).ReadInteger("Option", "Separator", 0) == 2;
       }},
      {"key file", [&](const fs::path& p) { ASSERT_TRUE(SaveKeyFile(p.string(), keys)); },
       [&](const fs::path& p) {
         TKobarinKeyList back;
         return LoadKeyFile(p.string(), back) && back == keys;
       }},
  };
  for (const Saver& saver : savers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(saver.name) + ", " + c.name);
      std::error_code ec;
      fs::remove_all(dir_ / "place", ec);
      fs::remove_all(dir_ / "dotfiles", ec);
      fs::create_directories(dir_ / "place");
      fs::create_directories(dir_ / "dotfiles");
      const fs::path real = dir_ / "dotfiles" / "real";
      if (c.targetExists) WriteAll(real, "; mine\r\n[Option]\r\nSeparator=1\r\n");
      fs::path first = real;
      if (c.chained) {
        first = dir_ / "dotfiles" / c.chained;
        fs::create_symlink(real, first);
      }
      const fs::path link = dir_ / "place" / "kobarin.ini";
      fs::create_symlink(c.link ? fs::path(c.link) : first, link);

      saver.save(link);
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_TRUE(!c.chained || fs::is_symlink(first));
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
      EXPECT_TRUE(saver.saved(real));
      EXPECT_EQ(Names(dir_ / "place"), std::set<std::string>{"kobarin.ini"});
      std::set<std::string> expected{"real"};
      if (c.chained) expected.insert(c.chained);
      EXPECT_EQ(Names(dir_ / "dotfiles"), expected);
    }
  }
}

using NotAFile = TempDir;

// Whatever stands where a key file is chosen, the answer comes at once, the thing is
// left as it is, and nothing is written into it. Run in a child so that a load waiting
// on a pipe fails the test instead of stalling it.
TEST_F(NotAFile, KeyFilesRefuseAnythingButARegularFile) {
  const fs::path fifo = dir_ / "pipe.kbk", folder = dir_ / "folder.kbk";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(20);
    int failures = 0;
    for (const fs::path& p : {fifo, folder}) {
      TKobarinKeyList list = DefaultKeyList(true);
      failures += LoadKeyFile(p.string(), list);
      failures += ReadKeyFileHead(p.string(), list) != KeyFileRead::Unreadable;
      failures += list != DefaultKeyList(true);
      failures += SaveKeyFile(p.string(), DefaultKeyList(false));
    }
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "a key file load or save hung on a pipe";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a pipe or folder was taken as a key file";
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"folder.kbk", "pipe.kbk"}));
}

}  // namespace
