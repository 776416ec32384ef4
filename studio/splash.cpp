#include "studio/splash.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "foundation/projectutils.h"
#include "foundation/qtstring.h"

namespace qx {

TSplashForm* SplashForm = nullptr;

QString VersionLabelText(const std::string& programVersion, const std::string& programBuild) {
  const std::size_t dot = programBuild.find('.');
  const std::string release = dot == std::string::npos ? programBuild : programBuild.substr(0, dot);
  const std::string build = dot == std::string::npos ? std::string() : programBuild.substr(dot + 1);
  const std::string version = programVersion + "." + release;
  return ToQString("Version " + version + " (Build " + build + ")");
}

QString ProgramVersionLabelText() {
  return VersionLabelText(GetProgramVersion(), GetProgramBuild());
}

std::vector<QPixmap> ProductPictures(const QSize& size) {
  static const QColor tops[3] = {QColor(0x1f, 0x4e, 0x8c), QColor(0x2e, 0x7d, 0x32), QColor(0x6a, 0x1b, 0x9a)};
  std::vector<QPixmap> result;
  for (const QColor& top : tops) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, Qt::white);
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(24, 24, size.width() - 48, 80), Qt::AlignLeft | Qt::AlignTop, "Quillon Application Studio");
    // Ends painting before the pixmap is copied; the painter's destructor would run only after
    // push_back.
    p.end();
    result.push_back(pm);
  }
  return result;
}

namespace {

// Subtracting the middle of the window's own rectangle puts its centre, not its corner, on the
// centre of the usable screen area. Without a primary screen the window stays where it is.
void centre(QWidget* w) {
  if (QScreen* s = QGuiApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
}

}  // namespace

TSplashForm::TSplashForm(QWidget* parent) : TUnscaledForm(parent) {
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setWindowTitle("Quillon Application Studio");
  setFixedSize(527, 342);
  setStyleSheet("TSplashForm{background:white;}");
  auto* frame = new QFrame(this);
  frame->setGeometry(0, 0, 527, 342);
  frame->setStyleSheet("QFrame{border:1px solid gray;background:white;}");
  // Two pixels smaller each way than the 527 by 342 frame and placed at (1, 1), so the gray border
  // stays visible.
  const std::vector<QPixmap> pictures = ProductPictures(QSize(525, 340));
  for (const QPixmap& pm : pictures) {
    auto* l = new QLabel(this);
    l->setGeometry(1, 1, 525, 340);
    l->setPixmap(pm);
    pictures_.push_back(l);
  }
  notice_ = new QLabel("Copyright \u00a9 Vessar", this);
  notice_->setGeometry(16, 310, 300, 20);
  notice_->setAttribute(Qt::WA_TranslucentBackground);
  versLabel_ = new QLabel(ProgramVersionLabelText(), this);
  versLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  versLabel_->setGeometry(225, 310, 286, 20);
  versLabel_->setAttribute(Qt::WA_TranslucentBackground);
  centre(this);
  SplashForm = this;
  show();
}

TSplashForm::~TSplashForm() {
  // A splash window made later may have taken over the pointer, which must then stay.
  if (SplashForm == this) SplashForm = nullptr;
}

void TSplashForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  setWindowTitle("Quillon Application Studio");
  // The pictures share one rectangle, so only the first is made visible.
  for (std::size_t i = 0; i < pictures_.size(); ++i) pictures_[i]->setVisible(i == 0);
  notice_->raise();
  versLabel_->raise();
}

void TSplashForm::closeEvent(QCloseEvent* event) {
  // The start-up hides and frees the splash window; nobody closes it.
  if (isVisible())
    event->ignore();
  else
    TUnscaledForm::closeEvent(event);
}

void TSplashForm::keyPressEvent(QKeyEvent* event) {
  // The dialog base would close on Escape.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  TUnscaledForm::keyPressEvent(event);
}

}  // namespace qx
