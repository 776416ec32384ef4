/*
 * Builds and runs the about box, a modal form that is created on first use and then kept for later
 * calls through the global AboutForm. The constructor lays out the fixed parts, while showEvent
 * gathers the system facts anew at each showing and formats them with SystemInfoText. Clicks on
 * the link and on the picture arrive through eventFilter, since plain labels have no click signal.
 */
#include "studio/aboutform.h"

#include <unistd.h>

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>

#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "studio/splash.h"

namespace qx {

TAboutForm* AboutForm = nullptr;

TSystemFacts GetSystemFacts() {
  TSystemFacts f;
  // The distribution and its kernel, as the system names them.
  f.osName = FromQString(QSysInfo::prettyProductName());
  if (f.osName.empty()) f.osName = "Unknown OS";
  f.osBuild = FromQString(QSysInfo::kernelVersion());
  f.servicePack = FromQString(QSysInfo::currentCpuArchitecture());
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf answers -1 for a value it cannot tell, so the memory stays 0 unless both are positive.
  // Widening pages before the product keeps it from overflowing where long has 32 bits.
  if (pages > 0 && pageSize > 0) f.physicalMemory = static_cast<std::uint64_t>(pages) * pageSize;
  return f;
}

QString SystemInfoText(const std::string& programVersion, const std::string& programBuild, const TSystemFacts& facts) {
  // Adding 512 rounds to the nearest KB: 1535 bytes give 1, 1536 give 2.
  const std::uint64_t kb = (facts.physicalMemory + 512) / 1024;
  return ToQString("Version " + programVersion + " (Build " + programBuild + ")\r" + facts.osName + " (Build " +
                   facts.osBuild + " - " + facts.servicePack + ")\r" + "Physical memory: " + std::to_string(kb) +
                   " KB\r");
}

TAboutForm::TAboutForm(QWidget* owner) : TUnscaledForm(owner) {
  // Above the tool windows that stay on top, as a modal box must be.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setWindowTitle("About Quillon Application Studio");
  setFixedSize(526, 342);
  auto* frame = new QFrame(this);
  frame->setGeometry(0, 0, 526, 342);
  frame->setStyleSheet("QFrame{border:1px solid gray;background:white;}");
  for (const QPixmap& pm : ProductPictures(QSize(524, 340))) {
    auto* l = new QLabel(this);
    // One pixel in from the frame on every side, so its border stays visible around the picture.
    l->setGeometry(1, 1, 524, 340);
    l->setPixmap(pm);
    l->installEventFilter(this);
    pictures_.push_back(l);
  }
  auto* notice = new QLabel("Copyright \u00a9 Vessar", this);
  notice->setGeometry(16, 314, 200, 20);
  versLabel_ = new QLabel(ProgramVersionLabelText(), this);
  versLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  versLabel_->setGeometry(224, 120, 286, 20);
  sysInfoLabel_ = new QLabel(this);
  sysInfoLabel_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  // Wide enough for a distribution's full name and its kernel.
  sysInfoLabel_->setGeometry(16, 230, 494, 60);
  siteLabel_ = new QLabel(QString("<a href=\"%1\">%1</a>").arg(kMakerWebAddress), this);
  siteLabel_->setGeometry(16, 290, 300, 20);
  siteLabel_->setCursor(Qt::PointingHandCursor);
  // With text interaction off the label does not follow the link itself; the mouse release reaches
  // eventFilter instead.
  siteLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
  siteLabel_->installEventFilter(this);
  ok_ = new QPushButton("OK", this);
  ok_->setGeometry(430, 302, 80, 26);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // Needs the fixed size set above: rect().center() is (262, 170), so a free area of 1920 by 1080
  // at the origin puts the form at (697, 369).
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  AboutForm = this;
}

TAboutForm::~TAboutForm() {
  // Another form may have taken over the pointer since, so it is cleared only when it still points
  // here.
  if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  setWindowTitle("About Quillon Application Studio");
  siteLabel_->setCursor(Qt::PointingHandCursor);
  const QString info = SystemInfoText(GetProgramVersion(), GetProgramBuild(), GetSystemFacts());
  // The label breaks lines at line feeds; the text keeps its carriage returns.
  sysInfoLabel_->setText(QString(info).replace('\r', '\n').trimmed());
  sysInfoLabel_->setProperty("systemInfo", info);
  // The pictures lie on top of each other, so just the first is shown; the raise calls below keep
  // the texts and the button above it.
  for (std::size_t i = 0; i < pictures_.size(); ++i) pictures_[i]->setVisible(i == 0);
  for (QWidget* w : std::initializer_list<QWidget*>{versLabel_, sysInfoLabel_, siteLabel_, ok_}) w->raise();
  raise();
  activateWindow();
}

void TAboutForm::SiteLabelClick() {
  QDesktopServices::openUrl(QUrl(kMakerWebAddress));
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == siteLabel_) {
      SiteLabelClick();
      return true;
    }
    // Only the front picture is ever visible, so a click on it closes the box like OK.
    if (!pictures_.empty() && watched == pictures_.front()) {
      accept();
      return true;
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

void ShowAboutBox(QWidget* mainWindow) {
  if (!CheckSystemResources(10)) return;
  // The constructor stores the new form in AboutForm, which is why the result of new is not kept
  // here.
  if (!AboutForm) new TAboutForm(mainWindow);
  AboutForm->exec();
}

}  // namespace qx
