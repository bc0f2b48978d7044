// The About box.
#include "desktop/UiAboutBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvex {

QDialog* MakeAboutBox(QWidget* parent) {
  auto* box = new QDialog(parent);
  box->setWindowTitle(QStringLiteral("バージョン情報"));
  box->setObjectName(QStringLiteral("AboutBox"));

  auto* icon = new QLabel;
  QIcon picture = QApplication::windowIcon();
  // When the application has no window icon, the style's computer icon stands in, so the box
  // always shows a picture.
  if (picture.isNull()) picture = box->style()->standardIcon(QStyle::SP_ComputerIcon);
  icon->setPixmap(picture.pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);

  // TARVEX_VERSION is pasted in as a string literal, so it must be defined as one when this file
  // is compiled.
  auto* name = new QLabel(QStringLiteral("Tarvex version " TARVEX_VERSION));
  name->setAlignment(Qt::AlignCenter);
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  auto* what = new QLabel(QStringLiteral("測定データの三次元グラフ表示プログラム"));
  what->setAlignment(Qt::AlignCenter);
  // The link opens with the desktop's URL handler.
  auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromUtf8(kProductAddress)));
  link->setObjectName(QStringLiteral("AboutLink"));
  link->setAlignment(Qt::AlignCenter);
  link->setTextFormat(Qt::RichText);
  link->setTextInteractionFlags(Qt::TextBrowserInteraction);
  // RichText, browser interaction and external links are all needed for a click on the link to
  // open it.
  link->setOpenExternalLinks(true);

  auto* texts = new QVBoxLayout;
  texts->addWidget(name);
  texts->addWidget(what);
  texts->addWidget(link);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(12);
  row->addLayout(texts, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
  auto* top = new QVBoxLayout(box);
  top->addLayout(row);
  top->addWidget(buttons);
  // The box keeps its layout's size; it is returned unshown and, when given one, has parent as its
  // owner.
  top->setSizeConstraint(QLayout::SetFixedSize);
  return box;
}

}  // namespace tarvex
