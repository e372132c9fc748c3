#include <gtest/gtest.h>

#include "CalcLogTemplate.h"

namespace kobarin {
namespace {

// The row 1 + 2 = 3 and a % row with the operand 50.
const CalcLogFields kPlusRow{"=", "1", "+", "2", "3"};
const CalcLogFields kPercentRow{"%", "50", "×", "10", "5"};

struct TemplateCase {
  const char* tmpl;
  const CalcLogFields& fields;
  const char* expected;
};

TEST(CalcLogTemplate, ExpandsPlaceholdersInOrder) {
  const TemplateCase cases[] = {
      {"初期値|%V=%H%C%E", kPlusRow, "3=1+2"},
      {"%v=%h%c%e", kPlusRow, "3=1+2"},  // letters without regard to case
      {"%V=%H%C%E", kPlusRow, "3=1+2"},  // no comment: all pattern
      {"a|b|%V", kPlusRow, "b|3"},       // only up to the first bar
      {"|", kPlusRow, ""},
      {"", kPlusRow, ""},
      {"no placeholders", kPlusRow, "no placeholders"},
      {"%%V%", kPlusRow, "%3%"},
      {"x\\ty\\Tz", kPlusRow, "x\ty\tz"},
      // "%=" leaves "%H" behind, which the next step takes up.
      {"%=H", kPercentRow, "50"},
      {"%=%=", kPercentRow, "%%"},
      {"\"%=\",\"%H\",\"%C\",\"%E\",\"%V\"", kPlusRow, "\"=\",\"1\",\"+\",\"2\",\"3\""},
      {"%=\\T%H\\T%C\\T%E\\T%V", kPercentRow, "%\t50\t×\t10\t5"},
  };
  for (const TemplateCase& c : cases) {
    EXPECT_EQ(ExpandCalcLogTemplate(c.tmpl, c.fields), c.expected) << c.tmpl;
  }
}

TEST(CalcLogTemplate, PresetsAndSamples) {
  EXPECT_EQ(kCalcLogCopyFormatPresets[0], "初期値|%V=%H%C%E");
  EXPECT_EQ(kCalcLogFCopyFormatPresets[0], "初期値|%V=%C(%E)");
  EXPECT_EQ(CalcLogSample(kDefaultCalcLogCopyFormat), "3=1+2");
  EXPECT_EQ(CalcLogFSample(kDefaultCalcLogFCopyFormat), "2=Log(100)");
  EXPECT_EQ(CalcLogSample(kCalcLogCopyFormatPresets[1]), "\"=\",\"1\",\"+\",\"2\",\"3\"");
  EXPECT_EQ(CalcLogFSample(kCalcLogFCopyFormatPresets[1]), "\"\",\"\",\"Log\",\"100\",\"2\"");
  EXPECT_EQ(CalcLogSample(kCalcLogCopyFormatPresets[2]), "=\t1\t+\t2\t3");
  EXPECT_EQ(CalcLogFSample(kCalcLogFCopyFormatPresets[2]), "\t\tLog\t100\t2");
}

TEST(CalcLogTemplate, TrimRightControls) {
  const std::pair<std::string, std::string> cases[] = {
      {"3=1+2\r\n2=Log(100)\r\n", "3=1+2\r\n2=Log(100)"},
      {"a \t\r\n\r\n", "a"},
      {"計算\r\n", "計算"},
      {" \r\n", ""},
      {"", ""},
  };
  for (auto [in, expected] : cases) {
    TrimRightControls(in);
    EXPECT_EQ(in, expected);
  }
}

}  // namespace
}  // namespace kobarin
