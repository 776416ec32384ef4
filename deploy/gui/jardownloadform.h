#pragma once
// The JDBC driver download window: the driver's information page from the
// maker's download server at the top, its download page below, and an
// address line between them. The information page may ask the studio to
// open one of its own folders, where the user then saves the jar.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;

namespace qx {

class TWizardBrowser;

class TJarDownloadForm : public QDialog {
public:
  explicit TJarDownloadForm(QWidget* owner = nullptr);
  ~TJarDownloadForm() override;

  void SetJarName(const std::string& identifier) { identifier_ = identifier; }
  const std::string& JarName() const { return identifier_; }
  std::string GetInfoUrl() const;
  // Raises when the server does not give a checked address.
  std::string GetJarDownloadUrl() const;

  TWizardBrowser* InfoBrowser() const { return info_.get(); }
  TWizardBrowser* DownloadBrowser() const { return download_.get(); }
  QLineEdit* UrlLine() const { return urlLine_; }

  // The information browser's navigation hook; false cancels.
  bool InfoBeforeNavigate(const QString& url);

  // Opens a folder for the information page; default: the desktop's opener.
  static void SetFolderOpener(std::function<void(const std::string& folder)> opener);
  // Told when the window is activated or deactivated, and when it closes.
  static void SetMainWindowNotifier(std::function<void(bool closing)> notifier);

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::string identifier_;
  std::unique_ptr<TWizardBrowser> info_;
  std::unique_ptr<TWizardBrowser> download_;
  QLineEdit* urlLine_ = nullptr;
};

}  // namespace qx
