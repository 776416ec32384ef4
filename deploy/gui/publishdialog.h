#pragma once
// "Publish": the publishing settings of one deployment configuration, one
// page per publish kind. The page that is active when the user confirms
// becomes the configuration's publish kind. Passwords go to the secret store.

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace qx {

class TAmbrelButton;
class TDepConfig;

class TFormPublishing : public QDialog {
  Q_OBJECT
public:
  explicit TFormPublishing(QWidget* parent = nullptr);

  void InitForm(TDepConfig* config);
  void SetPublishingMode(bool on);
  void SetAuto(bool on) { auto_ = on; }
  // Closed with Publish (not Save and Close).
  bool Published() const { return published_; }

  // The checks of the active page; messages and questions go through the UI services.
  bool ValidateSettings();
  void StoreSettings();
  void PublishClick();
  void SaveClick();

  enum Page { pgFtp = 0, pgLocal = 1, pgPackage = 2 };
  QTabWidget* Pages() const { return tc_; }
  QLineEdit *ebFtpAddress, *ebFtpPort, *ebLoginName, *ebPassword, *ebFtpPublishDir;
  QCheckBox *cbSavePassword, *cbPasvMode, *cbUseProxy, *cbLoginProxy;
  QComboBox* cbProxyType;
  QLineEdit *ebProxyAddress, *ebProxyPort, *ebProxyUser, *ebProxyPassword;
  QLineEdit* LocalPublishDir;
  QCheckBox* GenWARFile;
  QLabel* WarFileLabel;
  QLineEdit* WarFileName;
  QLineEdit* CDPrintDir;
  QRadioButton *rbUseJDK, *rbCopyJDK;
  QLineEdit *EJDKDir, *ebPublishPort, *ebSdPort;
  TAmbrelButton *btnPublish, *btnSave, *btnCancel;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void UpdateEnabling();
  void BrowseFolder(QLineEdit* edit);
  void BrowseWar();
  bool ValidateFtp(std::string& message);
  // 0 valid, 1 message, 2 question about creating Folder.
  int ValidateLocal(std::string& message, std::string& folder);
  int ValidatePackage(std::string& message, std::string& folder);

  QTabWidget* tc_;
  QTimer* timer_;
  TDepConfig* config_ = nullptr;
  bool publishingMode_ = false, published_ = false, auto_ = false;
  bool includeFramework_ = true;
};

}  // namespace qx
