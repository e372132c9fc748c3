// The "[PR]" page: the program's name, version and home page.
#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "KobarinVersion.h"
#include "Option.h"

namespace kobarin {

namespace {

// The project's one public address; its issue tracker lies beneath it.
const char* const kHomePage = "https://github.com/kobarin-calc/kobarin";

}  // namespace

QWidget* TOptionForm::BuildPRPage() {
  auto* page = new QWidget;
  auto* icon = new QLabel;
  const QIcon appIcon =
      host_.ctx && host_.ctx->owner ? host_.ctx->owner->windowIcon() : QApplication::windowIcon();
  if (!appIcon.isNull()) icon->setPixmap(appIcon.pixmap(64, 64));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  const QString home = QString::fromLatin1(kHomePage);
  const QString issues = home + QStringLiteral("/issues");
  auto* name = new QLabel(tr("Kobarin電卓"));
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  name->setFont(big);
  auto* version = new QLabel(tr("バージョン %1").arg(QString::fromLatin1(kProgramVersion)));
  version->setObjectName(QStringLiteral("PRVersionLabel"));
  auto* text = new QLabel(tr("Kobarin電卓は、事務用電卓と同じ手順で使えるデスクトップ電卓です。"
                             "関数電卓と数式入力も備えています。") +
                          QStringLiteral("\n\n") +
                          tr("MIT ライセンスのもとで公開されているフリーソフトウェアです。") +
                          QStringLiteral("\n\n") + tr("ホームページ: %1").arg(home) +
                          QLatin1Char('\n') + tr("不具合の報告・ご要望: %1").arg(issues));
  text->setObjectName(QStringLiteral("PRTextLabel"));
  text->setWordWrap(true);
  text->setTextFormat(Qt::PlainText);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  HomePageButton = new QPushButton(tr("ホームページを開く(&W)"));
  HomePageButton->setObjectName(QStringLiteral("HomePageButton"));
  connect(HomePageButton, &QPushButton::clicked, this, &TOptionForm::HomePageButtonClick);

  auto* column = new QVBoxLayout;
  column->addWidget(name);
  column->addWidget(version);
  column->addSpacing(8);
  column->addWidget(text, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(HomePageButton);
  column->addLayout(buttonRow);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(icon);
  layout->addLayout(column, 1);
  return page;
}

void TOptionForm::HomePageButtonClick() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage)));
}

}  // namespace kobarin
