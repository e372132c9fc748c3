// The line templates with which history rows are copied: an optional comment up to
// the first "|", then a pattern whose placeholders take the row's column texts.
// Plain functions and constants, shared by the history window and its options dialog.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "TranslationMark.h"

namespace kobarin {

// Defaults when nothing is stored. The windows show these texts and those below
// translated (scope "CalcLogTemplate"); a translation changes only the comments.
inline constexpr std::string_view kDefaultCalcLogCopyFormat =
    QT_TRANSLATE_NOOP("CalcLogTemplate", "初期値|%V=%H%C%E");
inline constexpr std::string_view kDefaultCalcLogFCopyFormat =
    QT_TRANSLATE_NOOP("CalcLogTemplate", "初期値|%V=%C(%E)");

// The items offered by the two template boxes, in order.
inline constexpr std::array<std::string_view, 3> kCalcLogCopyFormatPresets = {
    kDefaultCalcLogCopyFormat,
    QT_TRANSLATE_NOOP("CalcLogTemplate", "CSVカンマ区切り|\"%=\",\"%H\",\"%C\",\"%E\",\"%V\""),
    QT_TRANSLATE_NOOP("CalcLogTemplate", "Tab区切り(表計算貼付用)|%=\\T%H\\T%C\\T%E\\T%V"),
};
inline constexpr std::array<std::string_view, 3> kCalcLogFCopyFormatPresets = {
    kDefaultCalcLogFCopyFormat,
    kCalcLogCopyFormatPresets[1],
    kCalcLogCopyFormatPresets[2],
};

// The lines of the options dialog's help memo.
inline constexpr std::array<std::string_view, 9> kCalcLogHelpLines = {
    QT_TRANSLATE_NOOP("CalcLogTemplate", "以下の内容に置換されます。"),
    "",
    "%= → [=][%]",
    QT_TRANSLATE_NOOP("CalcLogTemplate", "%H → 被演算値"),
    QT_TRANSLATE_NOOP("CalcLogTemplate", "%C → 命令"),
    QT_TRANSLATE_NOOP("CalcLogTemplate", "%E → 演算値"),
    QT_TRANSLATE_NOOP("CalcLogTemplate", "%V → 値数"),
    QT_TRANSLATE_NOOP("CalcLogTemplate", "\\T → タブ"),
    QT_TRANSLATE_NOOP("CalcLogTemplate", "先頭から\"|\"までの文字列→コメントとして無視"),
};

// The column texts of one row as the list shows them.
struct CalcLogFields {
  std::string_view eqPer;    // "%=": "=", "%" or empty
  std::string_view hienza;   // "%H": operand
  std::string_view command;  // "%C": key label
  std::string_view enza;     // "%E": operation value
  std::string_view value;    // "%V": result
};

// The pattern: everything after the first "|", or the whole template without one.
std::string_view CalcLogPattern(std::string_view tmpl);

// Replaces "%=", "%H", "%C", "%E", "%V" and "\T" in that order, letters without
// regard to case; each step sees what the previous one inserted. The comment must
// already be gone (CalcLogPattern). `out` is overwritten; `scratch` is working space
// kept between calls so that copying many rows does not allocate per row.
void ExpandCalcLogPattern(std::string_view pattern, const CalcLogFields& fields, std::string& out,
                          std::string& scratch);
// Comment dropped and pattern expanded, for one line.
std::string ExpandCalcLogTemplate(std::string_view tmpl, const CalcLogFields& fields);

// The dialog's samples: the row 1 + 2 = 3 for the normal template and Log 100 = 2
// for the function template.
std::string CalcLogSample(std::string_view tmpl);
std::string CalcLogFSample(std::string_view tmpl);

// Removes trailing white space and control characters (every byte up to the space).
void TrimRightControls(std::string& text);

}  // namespace kobarin
