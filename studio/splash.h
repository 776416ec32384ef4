#pragma once
// The splash window shown while the studio starts, and the texts that it and
// the about box share.

#include <QPixmap>
#include <QString>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QLabel;

namespace qx {

// "Version 6.1.0 (Build 122)" from "major.minor" and "release.build".
QString VersionLabelText(const std::string& programVersion, const std::string& programBuild);
// The version label of the running program.
QString ProgramVersionLabelText();
// The product's three pictures, of which a window shows one.
std::vector<QPixmap> ProductPictures(const QSize& size);

class TSplashForm : public TUnscaledForm {
public:
  explicit TSplashForm(QWidget* parent = nullptr);
  ~TSplashForm() override;

  QLabel* VersLabel() const { return versLabel_; }
  const std::vector<QLabel*>& Pictures() const { return pictures_; }

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QLabel* versLabel_ = nullptr;
  QLabel* notice_ = nullptr;
  std::vector<QLabel*> pictures_;
};

extern TSplashForm* SplashForm;

}  // namespace qx
