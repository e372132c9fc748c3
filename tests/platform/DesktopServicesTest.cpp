#include <gtest/gtest.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "DesktopServices.h"
#include "IniStore.h"
#include "StartupThread.h"
#include "TestFiles.h"

#ifdef KOBARIN_HAVE_X11
#include <X11/keysym.h>
#endif

extern char** environ;

namespace kobarin {
namespace {

namespace fs = std::filesystem;

// A reader of Exec lines as desktops read them: string escapes first, then the quoting
// of arguments, then %% as a literal percent sign.
std::vector<std::string> ExecArguments(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    char c = value[++i];
    text += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  std::vector<std::string> args;
  std::string arg;
  bool inArg = false, quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < text.size() && std::strchr("\"`$\\", text[i + 1])) {
        arg += text[++i];
      } else {
        arg += c;
      }
    } else if (c == ' ') {
      if (inArg) args.push_back(arg), arg.clear(), inArg = false;
    } else {
      inArg = true;
      if (c == '"')
        quoted = true;
      else
        arg += c;
    }
  }
  if (inArg) args.push_back(arg);
  for (auto& a : args)
    for (std::size_t p = a.find("%%"); p != std::string::npos; p = a.find("%%", p + 1))
      a.erase(p, 1);
  return args;
}

// A private configuration and runtime folder for each test.
class DesktopFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kobarin-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    config_ = root_ + "/config";
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    fs::create_directories(root_ + "/run");
    setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string root_, config_;
};

TEST(DesktopEntry, ExecQuotesThePathWholeAndEscapesWhatReadersWouldExpand) {
  struct Case {
    const char* path;
    const char* exec;  // as written in the file
  } cases[] = {
      {"/usr/bin/kobarin", R"("/usr/bin/kobarin")"},
      {"/home/me/My Apps/kobarin", R"("/home/me/My Apps/kobarin")"},
      {"/opt/say \"hi\"/kobarin", R"("/opt/say \\"hi\\"/kobarin")"},
      {"/opt/$HOME/kobarin", R"("/opt/\\$HOME/kobarin")"},
      {"/opt/`id`/kobarin", R"("/opt/\\`id\\`/kobarin")"},
      {"/opt/back\\slash/kobarin", R"("/opt/back\\\\slash/kobarin")"},
      {"/opt/100%/%u/kobarin", R"("/opt/100%%/%%u/kobarin")"},
      {"/opt/a;b&c|d/kobarin", R"("/opt/a;b&c|d/kobarin")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(QuoteDesktopExec(c.path), c.exec);
    EXPECT_EQ(ExecArguments(c.exec), std::vector<std::string>{c.path});
  }
}

TEST_F(DesktopFiles, AutostartEntryRoundTrip) {
  const std::string title = "Kobarin電卓";
  EXPECT_EQ(AutostartPath(title), config_ + "/autostart/Kobarin電卓.desktop");
  EXPECT_FALSE(AutostartExists(title));
  EXPECT_TRUE(RemoveAutostartEntry(title));  // nothing to remove is no failure

  const std::string exe = root_ + "/my \"apps\"/$x\\y/kobarin 100%";
  ASSERT_TRUE(WriteAutostartEntry(title, exe));  // creates the autostart folder
  EXPECT_TRUE(AutostartExists(title));
  std::string text = kobarin::test_support::ReadAll(AutostartPath(title));
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(text.find("\nName=Kobarin電卓\n"), std::string::npos);
  auto exec = text.find("\nExec=");
  ASSERT_NE(exec, std::string::npos);
  exec += 6;
  std::string line = text.substr(exec, text.find('\n', exec) - exec);
  EXPECT_EQ(ExecArguments(line), (std::vector<std::string>{exe, "-Minimized"}));

  ASSERT_TRUE(WriteAutostartEntry(title, "/usr/bin/kobarin"));  // replaced whole
  EXPECT_NE(kobarin::test_support::ReadAll(AutostartPath(title))
                .find("\nExec=\"/usr/bin/kobarin\" -Minimized\n"),
            std::string::npos);
  EXPECT_TRUE(RemoveAutostartEntry(title));
  EXPECT_FALSE(AutostartExists(title));
  EXPECT_TRUE(fs::is_empty(config_ + "/autostart"));  // no temporary file left behind
}

TEST_F(DesktopFiles, AutostartEntryFailsWhereNoFolderCanBeMade) {
  std::ofstream(root_ + "/file") << "x";
  setenv("XDG_CONFIG_HOME", (root_ + "/file").c_str(), 1);
  EXPECT_FALSE(WriteAutostartEntry("Kobarin電卓", "/usr/bin/kobarin"));
  EXPECT_FALSE(AutostartExists("Kobarin電卓"));
  setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  EXPECT_FALSE(WriteAutostartEntry("Kobarin電卓", ""));
  EXPECT_FALSE(AutostartExists("Kobarin電卓"));
}

TEST_F(DesktopFiles, LocaleOverrideIsKeptPerExecutable) {
  const std::string a = "/opt/kobarin/kobarin", b = "/home/me/bin/kobarin";
  EXPECT_EQ(GetLocaleOverrideL(a), "");
  EXPECT_FALSE(fs::exists(config_));  // reading creates nothing

  SetLocaleOverrideL(a, "JA");
  SetLocaleOverrideL(b, "ENU");
  EXPECT_EQ(GetLocaleOverrideL(a), "JA");
  EXPECT_EQ(GetLocaleOverrideL(b), "ENU");
  IniStore ini(config_ + "/Kobarin/locales.ini");
  EXPECT_EQ(ini.ReadString("Locales", a, "?"), "JA");
  SetLocaleOverrideL(a, "ENU");
  EXPECT_EQ(GetLocaleOverrideL(a), "ENU");
  EXPECT_EQ(GetLocaleOverrideL(b), "ENU");
}

TEST_F(DesktopFiles, LocaleOverrideOfAnotherToolIsReadAsItStands) {
  fs::create_directories(config_ + "/Kobarin");
  std::ofstream(config_ + "/Kobarin/locales.ini")
      << "[Other]\nx=1\n[Locales]\n/opt/kobarin/kobarin=ja-JP\n";
  EXPECT_EQ(GetLocaleOverrideL("/opt/kobarin/kobarin"), "ja-JP");
  SetLocaleOverrideL("/usr/bin/kobarin", "ENU");
  EXPECT_EQ(GetLocaleOverrideL("/opt/kobarin/kobarin"), "ja-JP");
  EXPECT_EQ(IniStore(config_ + "/Kobarin/locales.ini").ReadString("Other", "x", ""), "1");
}

// Paths that cannot stand bare as keys of the file (an "=" splits the line, a leading
// "[" or ";" makes a header or a comment, blanks are trimmed) keep an override of their
// own, and none shadows another executable's.
TEST_F(DesktopFiles, LocaleOverrideOfAnyPathIsKept) {
  const std::string paths[] = {
      "/opt/a=b/kobarin", "[x]/kobarin",        ";x/kobarin", " x/kobarin",
      "/opt/x/kobarin ",  "\"/opt/q\"/kobarin", "/a\\b\"=c",  "/opt/new\nline/kobarin",
  };
  ASSERT_TRUE(SetLocaleOverrideL("/opt/a", "ENU"));
  for (const std::string& p : paths) EXPECT_TRUE(SetLocaleOverrideL(p, "JA")) << p;
  for (const std::string& p : paths) EXPECT_EQ(GetLocaleOverrideL(p), "JA") << p;
  ASSERT_TRUE(SetLocaleOverrideL(paths[0], "ENU"));
  EXPECT_EQ(GetLocaleOverrideL(paths[0]), "ENU");
  EXPECT_EQ(GetLocaleOverrideL(paths[1]), "JA");
  for (const char* other : {"/opt/a", "/opt/a=b", "[x]", "x/kobarin", "/opt/x/kobarin", "/a\\b"})
    EXPECT_EQ(GetLocaleOverrideL(other), other == std::string("/opt/a") ? "ENU" : "") << other;
}

// An override that cannot be saved is reported, and the file is left exactly as it was.
TEST_F(DesktopFiles, LocaleOverrideThatCannotBeSavedSaysSo) {
  fs::create_directories(config_ + "/Kobarin");
  const std::string path = config_ + "/Kobarin/locales.ini";
  // Too large to read whole: another program's entries after the size read would be lost.
  std::string big = "[Locales]\n/opt/other=JA\n";
  while (big.size() <= IniStore::kMaxFileSize) big += "; " + std::string(1000, 'x') + "\n";
  big += "[Locales]\n/opt/last=ENU\n";
  std::ofstream(path, std::ios::binary) << big;
  EXPECT_FALSE(SetLocaleOverrideL("/opt/kobarin/kobarin", "ENU"));
  EXPECT_EQ(kobarin::test_support::ReadAll(path), big);
  const auto beside = fs::directory_iterator(config_ + "/Kobarin");
  EXPECT_EQ(std::distance(fs::begin(beside), fs::end(beside)), 1);  // nothing left beside it

  // A config folder that cannot be made.
  std::ofstream(root_ + "/file") << "x";
  setenv("XDG_CONFIG_HOME", (root_ + "/file").c_str(), 1);
  EXPECT_FALSE(SetLocaleOverrideL("/opt/kobarin/kobarin", "JA"));
  EXPECT_EQ(GetLocaleOverrideL("/opt/kobarin/kobarin"), "");
}

TEST(LocaleOverride, JapaneseValues) {
  struct Case {
    const char* value;
    bool japanese;
  } cases[] = {{"JA", true}, {"ja", true},  {"ja-JP", true},  {"JA-jp", true}, {"ENU", false},
               {"", false},  {"jp", false}, {"ja_JP", false}, {"JAP", false},  {"ja-JP ", false}};
  for (const auto& c : cases) EXPECT_EQ(IsJapaneseOverride(c.value), c.japanese) << c.value;
}

// Runs the helper with exactly `env` and returns what it printed.
std::string RunHelper(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv{const_cast<char*>(READY_HELPER)}, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, READY_HELPER, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  close(out[0]);
  if (rc == 0) waitpid(pid, nullptr, 0);
  return text;
}

TEST(LocaleOverride, DefaultFollowsTheSystemLocale) {
  struct Case {
    std::vector<std::string> env;
    const char* expected;
  } cases[] = {
      {{"LANG=ja_JP.UTF-8"}, "JA"},
      {{"LANG=en_US.UTF-8"}, "ENU"},
      {{"LANG=de_DE.UTF-8"}, "ENU"},
      {{"LANG=C"}, "ENU"},
      {{"LANG=en_US.UTF-8", "LC_ALL=ja_JP.UTF-8"}, "JA"},
      {{"LANG=ja_JP.UTF-8", "LC_ALL=de_DE.UTF-8"}, "ENU"},
  };
  for (const auto& c : cases) {
    auto env = c.env;
    env.push_back("QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(RunHelper({"locale"}, env), c.expected) << c.env.back();
  }
}

TEST_F(DesktopFiles, RestartedInstanceReportsReady) {
  const std::string out = root_ + "/args.txt";
  std::vector<std::string> args{"ready", out, "two words", "$HOME;echo x", "\"q\" 'r'", ""};
  ASSERT_TRUE(StartAndWaitReady(READY_HELPER, args, 10000));
  // The arguments arrive one by one, untouched by any shell.
  std::string text = kobarin::test_support::ReadAll(out);
  EXPECT_EQ(text.substr(0, text.find("socket=")), "two words\n$HOME;echo x\n\"q\" 'r'\n\n");
  std::string socket = text.substr(text.find("socket=") + 7);
  ASSERT_FALSE(socket.empty());
  EXPECT_FALSE(fs::exists(socket));  // removed once the wait is over
  struct stat st;
  ASSERT_EQ(stat(fs::path(socket).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, getuid());
  EXPECT_EQ(st.st_mode & 077, 0u);  // no other user can reach it
}

TEST_F(DesktopFiles, RestartFailsWithoutReadyReport) {
  EXPECT_FALSE(StartAndWaitReady(READY_HELPER, {"silent"}, 1500));
  EXPECT_FALSE(StartAndWaitReady(root_ + "/no-such-program", {}, 1500));
}

TEST_F(DesktopFiles, ReadyReportGoesOnceToTheWaitingSocket) {
  std::string path = root_ + "/ready";
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);

  setenv("KOBARIN_READY_SOCKET", path.c_str(), 1);
  ReportReadyToParent();
  EXPECT_EQ(std::getenv("KOBARIN_READY_SOCKET"), nullptr);
  int peer = accept(fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  char buf[16] = {};
  EXPECT_EQ(recv(peer, buf, sizeof buf, 0), 5);
  EXPECT_STREQ(buf, "ready");
  close(peer);

  ReportReadyToParent();  // a later start of this instance reports to no one
  EXPECT_LT(accept(fd, nullptr, nullptr), 0);
  close(fd);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Small blocks as a window takes them, touched as it fills them: the page faults it takes.
long FaultsOfAllocating(std::size_t bytes, std::vector<void*>& kept) {
  rusage before{}, after{};
  getrusage(RUSAGE_THREAD, &before);
  for (std::size_t n = 0; n < bytes; n += 2000) {
    auto* p = static_cast<char*>(std::malloc(2000));
    std::memset(p, 1, 2000);
    kept.push_back(p);
  }
  getrusage(RUSAGE_THREAD, &after);
  return after.ru_minflt - before.ru_minflt;
}

// A figure of /proc/self/status in KiB: "VmRSS:" (resident now), "VmHWM:" (its peak).
long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return -1;
}
long ResidentKiB() {
  return StatusKiB("VmRSS:");
}

// Warmed on another thread, as at start (one heap for all threads, as the program sets
// it): the window's thread then finds the pages mapped, and what it did not use goes back
// with the trim.
TEST(WarmHeap, LaterAllocationsOfAnyThreadFindTheirPagesMapped) {
  mallopt(M_ARENA_MAX, 1);
  TrimWorkingSet();
  std::vector<void*> cold;
  const long coldFaults = FaultsOfAllocating(512 * 1024, cold);
  for (void* p : cold) std::free(p);
  TrimWorkingSet();
  const long rssBefore = ResidentKiB();

  std::thread([] { WarmHeap(std::size_t{1} << 20); }).join();
  EXPECT_GE(ResidentKiB() - rssBefore, 768);  // the pages are there
  std::vector<void*> warm;
  const long warmFaults = FaultsOfAllocating(512 * 1024, warm);
  EXPECT_GE(coldFaults, 100);  // 128 pages, less what the heap had free
  EXPECT_LE(warmFaults, coldFaults / 8);
  for (void* p : warm) std::free(p);
  TrimWorkingSet();
  EXPECT_LE(ResidentKiB() - rssBefore, 128);
}

// The window's thread must not wait for the warming: finishing the start-up thread ends a
// warming step where it is, while a step whose result is used still runs to its end.
TEST(StartupThread, FinishEndsTheWarmingAndLetsTheOtherStepsComplete) {
  mallopt(M_ARENA_MAX, 1);
  TrimWorkingSet();
  const long peakBefore = StatusKiB("VmHWM:");
  std::atomic<bool> warming{false};
  bool lookedUp = false;
  {
    StartupThread startup({
        [&](const std::atomic<bool>&) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          lookedUp = true;
        },
        [&](const std::atomic<bool>& stop) {
          warming = true;
          WarmHeap(std::size_t{4} << 30, &stop);  // far more than it may take
        },
    });
    while (!warming) std::this_thread::yield();
    startup.Finish();
  }
  EXPECT_TRUE(lookedUp);
  EXPECT_LT(StatusKiB("VmHWM:") - peakBefore, 1L << 20);  // well below the 4 GiB asked
  TrimWorkingSet();
}
#endif

TEST(NoDisplay, EveryDisplayServiceIsAHarmlessNoOp) {
  unsetenv("DISPLAY");
  GlobalHotKeys keys;
  EXPECT_FALSE(keys.Register(456, scCtrl | scAlt | 'K'));
  keys.UnregisterAll();
  EXPECT_FALSE(CanSynthesizeKeys());
  EXPECT_FALSE(NumLockIsOn());
  TapVirtualKey('A', scShift);
  PressNumLock();
}

#ifdef KOBARIN_HAVE_X11
TEST(VirtualKeys, KeySymsFollowTheLayout) {
  struct Case {
    std::uint8_t vk;
    bool keypad;
    std::uint32_t us, jp;
  } cases[] = {
      {'A', false, XK_a, XK_a},
      {'7', false, XK_7, XK_7},
      {'7', true, XK_KP_7, XK_KP_7},
      {0x67, false, XK_KP_7, XK_KP_7},
      {0x6B, false, XK_KP_Add, XK_KP_Add},
      {0xBB, true, XK_KP_Add, XK_KP_Add},
      {0xBD, true, XK_KP_Subtract, XK_KP_Subtract},
      {0xBE, true, XK_KP_Decimal, XK_KP_Decimal},
      {0x0D, true, XK_KP_Enter, XK_KP_Enter},
      {0x6E, false, XK_KP_Decimal, XK_KP_Decimal},
      {0x87, false, XK_F24, XK_F24},
      {0x22, false, XK_Next, XK_Next},
      {0xBA, false, XK_semicolon, XK_colon},
      {0xBB, false, XK_equal, XK_semicolon},
      {0xBC, false, XK_comma, XK_comma},
      {0xBD, false, XK_minus, XK_minus},
      {0xC0, false, XK_grave, XK_at},
      {0xDB, false, XK_bracketleft, XK_bracketleft},
      {0xDC, false, XK_backslash, XK_backslash},
      {0xDE, false, XK_apostrophe, XK_asciicircum},
      {0xE2, false, XK_less, XK_backslash},
      {0x07, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vk);
    EXPECT_EQ(VirtualKeyToKeySym(c.vk, c.keypad, false), c.us);
    EXPECT_EQ(VirtualKeyToKeySym(c.vk, c.keypad, true), c.jp);
  }
}
#endif

}  // namespace
}  // namespace kobarin
