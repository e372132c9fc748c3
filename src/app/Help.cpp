#include "Help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <map>

#include "Paths.h"

namespace kobarin {

namespace {

const std::map<int, std::string>& Topics() {
  static const std::map<int, std::string> topics = {
      {kHelpMain, "main.html"},
      {kHelpOptions, "options.html"},
      {kHelpKeyList, "keylist.html"},
      {kHelpHistory, "history.html"},
      {kHelpLoan, "loan.html"},
      {kHelpConversion, "conversion.html"},
      {kHelpHex, "hex.html"},
      {kHelpDateTime, "datetime.html"},
      {kHelpTriangle, "triangle.html"},
      {kHelpOptionsDisplay, "options-display.html"},
      {kHelpOptionsCalc, "options-calc.html"},
      {kHelpOptionsOther, "options-other.html"},
      {kHelpOptionsFont, "options-font.html"},
      {kHelpOptionsSkin, "options-skin.html"},
      {kHelpTape, "tape.html"},
  };
  return topics;
}

QString PagePath(const std::string& helpDir, bool english, const std::string& page) {
  return QString::fromStdString(helpDir + (english ? "/en/" : "/ja/") + page);
}

}  // namespace

const std::vector<int>& HelpContextNumbers() {
  static const std::vector<int> numbers = [] {
    std::vector<int> v;
    for (const auto& [number, page] : Topics()) v.push_back(number);
    return v;
  }();
  return numbers;
}

std::string HelpPage(int contextNumber) {
  auto it = Topics().find(contextNumber);
  return it == Topics().end() ? std::string("index.html") : it->second;
}

QUrl HelpUrl(int contextNumber, bool english, const std::string& helpDir) {
  if (helpDir.empty()) return {};
  const std::string page = HelpPage(contextNumber);
  for (const std::string& candidate : {page, std::string("index.html")}) {
    for (bool lang : {english, !english}) {
      QString path = PagePath(helpDir, lang, candidate);
      if (QFileInfo(path).isFile()) return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    }
  }
  return {};
}

bool ShowHelp(int contextNumber, bool english) {
  QUrl url = HelpUrl(contextNumber, english, ResourceDir("help"));
  QString problem;
  if (url.isEmpty())
    problem = QCoreApplication::translate("Help", "ヘルプファイルが見つかりません。");
  else if (!QDesktopServices::openUrl(url))
    problem = QCoreApplication::translate("Help", "ヘルプを表示するブラウザを起動できません。\n%1")
                  .arg(url.toLocalFile());
  if (problem.isEmpty()) return true;
  QMessageBox::warning(QApplication::activeWindow(),
                       QCoreApplication::translate("Help", "Kobarin電卓のヘルプ"), problem);
  return false;
}

}  // namespace kobarin
