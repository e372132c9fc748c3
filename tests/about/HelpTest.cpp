// Which help page a context number opens, and where the program finds its resources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Help.h"
#include "Paths.h"

using namespace kobarin;
namespace fs = std::filesystem;

namespace {

// A scratch folder with the given empty files and folders ("x/" is a folder).
class Scratch {
 public:
  explicit Scratch(std::initializer_list<std::string> entries) {
    root_ = fs::temp_directory_path() /
            ("kobarin-help-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const std::string& e : entries) {
      fs::path p = root_ / e;
      if (e.back() == '/') {
        fs::create_directories(p);
      } else {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "<html></html>\n";
      }
    }
  }
  ~Scratch() { fs::remove_all(root_); }
  std::string Path(const std::string& rel = "") const {
    return (rel.empty() ? root_ : root_ / rel).string();
  }

 private:
  fs::path root_;
};

std::string Rel(const QUrl& url, const std::string& base) {
  if (url.isEmpty()) return "";
  std::string path = url.toLocalFile().toStdString();
  return path.rfind(base + "/", 0) == 0 ? path.substr(base.size() + 1) : path;
}

}  // namespace

// Every topic opens a page of its own, in the language asked for.
TEST(HelpUrl, EveryTopicHasItsOwnPageInBothLanguages) {
  const std::string dir = fs::canonical(KOBARIN_HELP_SOURCE_DIR).string();
  for (int number : HelpContextNumbers()) {
    for (bool english : {false, true}) {
      SCOPED_TRACE("context " + std::to_string(number) + (english ? " en" : " ja"));
      QUrl url = HelpUrl(number, english, dir);
      ASSERT_TRUE(url.isLocalFile());
      EXPECT_EQ(Rel(url, dir), std::string(english ? "en/" : "ja/") + HelpPage(number));
      EXPECT_NE(HelpPage(number), "index.html");
    }
  }
}

TEST(HelpUrl, NumbersOfTheWindows) {
  struct Case {
    int number;
    const char* page;
  };
  for (const Case& c :
       {Case{10000, "main.html"}, Case{10002, "options.html"}, Case{10003, "keylist.html"},
        Case{10004, "history.html"}, Case{10011, "options-display.html"},
        Case{10032, "options-font.html"}, Case{10053, "options-skin.html"},
        Case{10012, "options-calc.html"}, Case{10013, "options-other.html"}}) {
    EXPECT_EQ(HelpPage(c.number), c.page) << c.number;
  }
}

TEST(HelpUrl, UnknownNumbersOpenTheContents) {
  const std::string dir = fs::canonical(KOBARIN_HELP_SOURCE_DIR).string();
  for (int number : {0, -1, 10001, 10010, 99999}) {
    EXPECT_EQ(Rel(HelpUrl(number, false, dir), dir), "ja/index.html") << number;
    EXPECT_EQ(Rel(HelpUrl(number, true, dir), dir), "en/index.html") << number;
  }
}

// Pages missing from an incomplete installation.
TEST(HelpUrl, FallsBackToTheOtherLanguageThenToTheContents) {
  Scratch help({"ja/main.html", "en/index.html"});
  const std::string dir = help.Path();
  struct Case {
    int number;
    bool english;
    const char* expected;
  };
  for (const Case& c : {Case{10000, true, "ja/main.html"}, Case{10000, false, "ja/main.html"},
                        Case{10004, true, "en/index.html"}, Case{10004, false, "en/index.html"}}) {
    EXPECT_EQ(Rel(HelpUrl(c.number, c.english, dir), dir), c.expected)
        << c.number << (c.english ? " en" : " ja");
  }
  Scratch empty({"ja/", "en/"});
  EXPECT_TRUE(HelpUrl(10000, false, empty.Path()).isEmpty());
  EXPECT_TRUE(HelpUrl(10000, false, "").isEmpty());
}

TEST(ResourceDir, InstalledProgramAndBuildTree) {
  Scratch tree({"usr/bin/", "usr/share/kobarin/help/", "build/src/app/", "build/resources/help/",
                "build/tests/about/", "portable/resources/skins/", "deep/a/b/c/d/",
                "deep/resources/help/", "both/bin/", "both/share/kobarin/help/",
                "both/resources/help/"});
  struct Case {
    const char* exe;
    const char* name;
    const char* expected;  // relative to the scratch folder, "" for none
  };
  for (const Case& c : {
           Case{"usr/bin/kobarin", "help", "usr/share/kobarin/help"},
           Case{"build/src/app/kobarin", "help", "build/resources/help"},
           Case{"build/tests/about/help_tests", "help", "build/resources/help"},
           Case{"portable/kobarin", "skins", "portable/resources/skins"},
           Case{"portable/kobarin", "help", ""},
           Case{"deep/a/b/c/d/kobarin", "help", ""},  // further up than a build tree goes
           Case{"both/bin/kobarin", "help", "both/share/kobarin/help"},
           Case{"usr/bin/kobarin", "translations", ""},
       }) {
    std::string expected = *c.expected ? tree.Path(c.expected) : "";
    EXPECT_EQ(ResourceDirFor(tree.Path(c.exe), c.name), expected) << c.exe << " " << c.name;
  }
  EXPECT_EQ(ResourceDirFor("kobarin", "help"), "");
  EXPECT_EQ(ResourceDirFor(tree.Path("usr/bin/kobarin"), ""), "");
}

// This test program itself lives in the build tree, where the pages are copied.
TEST(ResourceDir, FindsTheHelpCopiedIntoTheBuildTree) {
  std::string found = ResourceDir("help");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(fs::canonical(found), fs::canonical(KOBARIN_HELP_BUILD_DIR));
  EXPECT_TRUE(HelpUrl(kHelpMain, false, found).isLocalFile());
}
