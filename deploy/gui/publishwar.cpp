#include "deploy/gui/publishwar.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/uiservices.h"

namespace qx {

TZipProgressForm::TZipProgressForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ZipProgressForm");
  setWindowTitle("Creating war file...");
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  resize(419, 150);
  setMinimumSize(340, 150);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(bar_);
  layout->addStretch();
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!pending_) return;
    Pack();
    pending_ = false;
    done(QDialog::Accepted);
  });
  timer_->start(10);
}

void TZipProgressForm::Pack() {
  try {
    result_ = PackWarFile(folder_, warName_, [this](int p) {
      bar_->setValue(p);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (result_ == TWarResult::CannotReplace)
      ShowMessage("Unable to delete existing " + warName_, TMsgDlgType::mtWarning);
  } catch (const std::exception&) {
    result_ = TWarResult::Failed;  // packing fails quietly; the form closes either way
  }
}

}  // namespace qx
