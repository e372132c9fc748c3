// Killed while saving: a child process saves the settings store (or a key file) over and
// over and is killed at a random moment. Whatever moment that was, the file left behind
// is exactly one of the versions that were saved, never a mix or a cut-off file; and
// what the killed saves left behind is gone once the program starts again.
// KOBARIN_KILL_ROUNDS sets the number of kills per file (a long run by hand).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "IniStore.h"
#include "KeyMap.h"
#include "Paths.h"
#include "TestFiles.h"

namespace {

using namespace kobarin;
using kobarin::test_support::ReadAll;
using kobarin::test_support::WriteAll;
namespace fs = std::filesystem;

constexpr int kVersions = 5;

// Version v of a store large enough that a save takes a while. Every value carries v,
// and the lengths change from version to version, so a file cut short or mixed from two
// versions matches none of them.
std::string StoreValue(int v, int section, int key) {
  return std::string(static_cast<std::size_t>(30 + (v * 7 + key + section) % 23),
                     static_cast<char>('a' + v)) +
         std::to_string(v);
}
void FillStore(IniStore& s, int v) {
  for (int sec = 0; sec < 60; ++sec)
    for (int key = 0; key < 60; ++key)
      s.WriteString("Section" + std::to_string(sec), "Key" + std::to_string(key),
                    StoreValue(v, sec, key));
}

TKobarinKeyList KeyVersion(int v) {
  TKobarinKeyList list;
  for (int i = 0; i < kKeyListSize; ++i)
    list[static_cast<std::size_t>(i)] = {static_cast<ShortCut>(0x2000 * v + i),
                                         static_cast<DKCode>(v * 17 + i)};
  return list;
}

struct Target {
  const char* name;
  const char* file;
  // Saves version v; the child saves again and again through the same object.
  std::function<std::function<void(int)>(const std::string& path)> saver;
  std::function<std::string(int)> bytes;  // the file as version v leaves it
};

const Target kTargets[] = {
    {"settings store", "kobarin.ini",
     [](const std::string& path) {
       auto store = std::make_shared<IniStore>(path);
       return [store](int v) {
         FillStore(*store, v);
         store->UpdateFile();
       };
     },
     [](int v) {
       IniStore fresh("/nonexistent/kobarin.ini");
       FillStore(fresh, v);
       return fresh.Text();
     }},
    {"key file", "keys.kbk",
     [](const std::string& path) {
       return [path](int v) {
         if (!SaveKeyFile(path, KeyVersion(v))) throw std::runtime_error("cannot save " + path);
       };
     },
     [](int v) {
       auto b = KeyListToBytes(KeyVersion(v));
       return std::string(b.begin(), b.end());
     }},
};

int Rounds() {
  const char* env = std::getenv("KOBARIN_KILL_ROUNDS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 60;
}

TEST(KilledWhileSaving, FileIsAlwaysOneWholeVersion) {
  char tmpl[] = "/tmp/kobarin-kill-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  std::mt19937 rng(12345);
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    const fs::path path = dir / t.file;
    std::vector<std::string> versions;
    for (int v = 0; v < kVersions; ++v) versions.push_back(t.bytes(v));
    t.saver(path.string())(0);
    ASSERT_EQ(ReadAll(path), versions[0]);

    // How long a few saves take here, so that the kills spread over the saving.
    auto save = t.saver(path.string());
    const auto start = std::chrono::steady_clock::now();
    for (int v = 1; v <= kVersions; ++v) save(v % kVersions);
    const auto span =
        std::max<long long>(1000, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
    std::uniform_int_distribution<long long> delay(0, span);

    int caughtMidSave = 0;
    std::vector<int> seen(kVersions);
    for (int round = 0; round < Rounds(); ++round) {
      const int first = round % kVersions;
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        alarm(10);  // never outlives a parent that died
        try {
          auto childSave = t.saver(path.string());
          for (int v = first;; v = (v + 1) % kVersions) childSave(v);
        } catch (...) {
        }
        _exit(3);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
      kill(pid, SIGKILL);
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own";

      const std::string now = ReadAll(path);
      int match = -1;
      for (int v = 0; v < kVersions; ++v)
        if (now == versions[static_cast<std::size_t>(v)]) match = v;
      ASSERT_GE(match, 0) << "round " << round << ": a damaged file of " << now.size() << " bytes";
      ++seen[static_cast<std::size_t>(match)];
      if (t.file == std::string("kobarin.ini")) {
        IniStore back(path.string());
        ASSERT_EQ(back.ReadString("Section59", "Key59", ""), StoreValue(match, 59, 59));
      }
      // A kill between creating the temporary file and renaming it leaves that file.
      bool leftover = false;
      for (const auto& e : fs::directory_iterator(dir))
        if (e.path() != path && e.path().filename().string().rfind(t.file, 0) == 0) {
          leftover = true;
          fs::remove(e.path());
        }
      caughtMidSave += leftover;
    }
    std::cout << t.name << ": " << Rounds() << " kills, " << caughtMidSave
              << " in the middle of a save; versions found:";
    for (int n : seen) std::cout << ' ' << n;
    std::cout << std::endl;
  }
  fs::remove_all(dir);
}

// Every kill in the middle of a save leaves a temporary file as large as the store; they
// must not pile up over the months. A user's own file of a like name is no leftover.
TEST(KilledWhileSaving, LeftoversAreGoneAtTheNextStart) {
  char tmpl[] = "/tmp/kobarin-left-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const fs::path path = dir / "kobarin.ini";  // beside the program "dir/kobarin"
  const Target& store = kTargets[0];
  store.saver(path.string())(0);
  const std::set<std::string> own{"kobarin.ini", "kobarin.ini.backup", "kobarin.ini.save-me",
                                  "kobarin.ini.save-mine1.old"};
  for (const std::string& name : own)
    if (name != "kobarin.ini") std::ofstream(dir / name) << "mine";
  auto leftovers = [&](bool withLock) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (!own.count(name) && (withLock || name.find(".lock") == std::string::npos))
        out.insert(name);
    }
    return out;
  };

  // Kills as soon as a save has its temporary file, until three of them are left.
  for (int attempt = 0; attempt < 200 && leftovers(false).size() < 3; ++attempt) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(10);
      try {
        auto save = store.saver(path.string());
        for (int v = 1;; v = v % (kVersions - 1) + 1) save(v);
      } catch (...) {
      }
      _exit(3);
    }
    const std::size_t before = leftovers(false).size();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (leftovers(false).size() <= before && std::chrono::steady_clock::now() < end) {
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
  }
  ASSERT_GE(leftovers(false).size(), 3u) << "no save was caught halfway";

  auto started = OpenSettingsStore((dir / "kobarin").string());
  EXPECT_EQ(leftovers(true), std::set<std::string>{});
  for (const std::string& name : own) EXPECT_TRUE(fs::exists(dir / name)) << name;
  const std::string last = started->ReadString("Section59", "Key59", "");
  int whole = 0;
  for (int v = 0; v < kVersions; ++v) whole += last == StoreValue(v, 59, 59);
  EXPECT_EQ(whole, 1) << "the store is not one whole version: " << last;
  fs::remove_all(dir);
}

}  // namespace
