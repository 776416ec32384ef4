#include "deploy/gui/publishdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "deploy/publish/publishsettings.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/filedialogs.h"
#include "foundation/gui/winutils.h"
#include "foundation/namecheck.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "pagemodel/project.h"

namespace qx {

namespace {
std::string Text(const QLineEdit* e) {
  return Trim(e->text().toStdString());
}

QWidget* WithButton(QLineEdit* edit, QToolButton** button, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(edit, 1);
  *button = new QToolButton(w);
  (*button)->setText("...");
  l->addWidget(*button);
  return w;
}

// The path fields show a stored folder natively ("{PRJ_DIR}/publish",
// "/srv/shop") and take either form back; the stored value keeps the studio's.
std::string Typed(const QLineEdit* e) {
  return FromDisplayPath(Text(e));
}

void ShowPath(QLineEdit* e, const std::string& stored) {
  e->setText(ToQString(ToDisplayPath(stored)));
}

std::string Expanded(const std::string& text) {
  return PathOrganizer().ExpandMacros(FromDisplayPath(text));
}
}  // namespace

TFormPublishing::TFormPublishing(QWidget* parent) : QDialog(parent) {
  setObjectName("FormPublishing");
  // F1 looks the name up among the studio's help topics.
  setProperty("HelpContext", 1);
  setWindowTitle("Publish");
  tc_ = new QTabWidget(this);

  auto* ftp = new QWidget(tc_);
  auto* ff = new QFormLayout(ftp);
  ebFtpAddress = new QLineEdit(ftp);
  ebFtpPort = new QLineEdit(ftp);
  ebFtpPort->setMaximumWidth(70);
  auto* hostRow = new QHBoxLayout;
  hostRow->addWidget(ebFtpAddress, 1);
  hostRow->addWidget(new QLabel(":", ftp));
  hostRow->addWidget(ebFtpPort);
  ff->addRow("FTP Host Address:", hostRow);
  ebLoginName = new QLineEdit(ftp);
  ff->addRow("User Name:", ebLoginName);
  ebPassword = new QLineEdit(ftp);
  ebPassword->setEchoMode(QLineEdit::Password);
  ff->addRow("Password:", ebPassword);
  cbSavePassword = new QCheckBox("Remember password", ftp);
  ff->addRow("", cbSavePassword);
  ebFtpPublishDir = new QLineEdit(ftp);
  ff->addRow("Publish Directory:", ebFtpPublishDir);
  cbPasvMode = new QCheckBox("PASV mode", ftp);
  cbPasvMode->setChecked(true);
  ff->addRow("", cbPasvMode);
  auto* proxy = new QGroupBox("Proxy", ftp);
  auto* pf = new QFormLayout(proxy);
  cbUseProxy = new QCheckBox("Use Proxy", proxy);
  pf->addRow(cbUseProxy);
  cbProxyType = new QComboBox(proxy);
  pf->addRow("Proxy Type:", cbProxyType);
  ebProxyAddress = new QLineEdit(proxy);
  ebProxyPort = new QLineEdit(proxy);
  ebProxyPort->setMaximumWidth(70);
  auto* proxyRow = new QHBoxLayout;
  proxyRow->addWidget(ebProxyAddress, 1);
  proxyRow->addWidget(new QLabel(":", proxy));
  proxyRow->addWidget(ebProxyPort);
  pf->addRow("Proxy Address:", proxyRow);
  cbLoginProxy = new QCheckBox("Login Required", proxy);
  pf->addRow(cbLoginProxy);
  ebProxyUser = new QLineEdit(proxy);
  pf->addRow("Proxy User:", ebProxyUser);
  ebProxyPassword = new QLineEdit(proxy);
  ebProxyPassword->setEchoMode(QLineEdit::Password);
  pf->addRow("Password:", ebProxyPassword);
  ff->addRow(proxy);
  tc_->addTab(ftp, "  FTP  ");

  auto* local = new QWidget(tc_);
  auto* lf = new QFormLayout(local);
  LocalPublishDir = new QLineEdit(local);
  QToolButton* localBrowse = nullptr;
  lf->addRow("Publish Directory:", WithButton(LocalPublishDir, &localBrowse, local));
  GenWARFile = new QCheckBox("Generate WAR File", local);
  lf->addRow(GenWARFile);
  WarFileLabel = new QLabel("WAR File Name (Full Path + Name):", local);
  WarFileName = new QLineEdit(local);
  QToolButton* warBrowse = nullptr;
  lf->addRow(WarFileLabel, WithButton(WarFileName, &warBrowse, local));
  tc_->addTab(local, "  Publish to Local  ");

  auto* pkg = new QWidget(tc_);
  auto* kf = new QFormLayout(pkg);
  CDPrintDir = new QLineEdit(pkg);
  QToolButton* pkgBrowse = nullptr;
  kf->addRow("Publish Directory:", WithButton(CDPrintDir, &pkgBrowse, pkg));
  rbUseJDK = new QRadioButton("Use Existing J2SDK (v1.4 or Higher) In Directory:", pkg);
  EJDKDir = new QLineEdit(pkg);
  rbCopyJDK = new QRadioButton("Copy J2SDK", pkg);
  kf->addRow("Options:", rbUseJDK);
  kf->addRow("", EJDKDir);
  kf->addRow("", rbCopyJDK);
  ebPublishPort = new QLineEdit(pkg);
  kf->addRow("Tomcat Port:", ebPublishPort);
  ebSdPort = new QLineEdit(pkg);
  kf->addRow("Shutdown Port:", ebSdPort);
  tc_->addTab(pkg, "  Package Publish  ");

  btnPublish = new TAmbrelButton(this);
  btnPublish->SetCaption("Publish");
  btnSave = new TAmbrelButton(this);
  btnSave->SetCaption("Save and Close");
  btnCancel = new TAmbrelButton(this);
  btnCancel->SetCaption("Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnPublish);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tc_);
  layout->addLayout(buttons);

  connect(cbUseProxy, &QCheckBox::toggled, this, &TFormPublishing::UpdateEnabling);
  connect(cbLoginProxy, &QCheckBox::toggled, this, &TFormPublishing::UpdateEnabling);
  connect(GenWARFile, &QCheckBox::toggled, this, &TFormPublishing::UpdateEnabling);
  connect(rbCopyJDK, &QRadioButton::toggled, this, &TFormPublishing::UpdateEnabling);
  connect(localBrowse, &QToolButton::clicked, this, [this] { BrowseFolder(LocalPublishDir); });
  connect(pkgBrowse, &QToolButton::clicked, this, [this] { BrowseFolder(CDPrintDir); });
  connect(warBrowse, &QToolButton::clicked, this, &TFormPublishing::BrowseWar);
  connect(btnPublish, &QPushButton::clicked, this, &TFormPublishing::PublishClick);
  connect(btnSave, &QPushButton::clicked, this, &TFormPublishing::SaveClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (auto_) PublishClick();
  });
  timer_->start(10);
  UpdateEnabling();
}

void TFormPublishing::SetPublishingMode(bool on) {
  publishingMode_ = on;
  if (on) setWindowTitle("Publish");
}

void TFormPublishing::showEvent(QShowEvent* e) {
  for (TAmbrelButton* b : {btnPublish, btnSave, btnCancel}) b->SetMouseEnterColor(GetButtonHoverColor());
  published_ = false;
  if (publishingMode_) setWindowTitle("Publish");
  QDialog::showEvent(e);
}

void TFormPublishing::InitForm(TDepConfig* config) {
  config_ = config;
  cbProxyType->clear();
  cbProxyType->addItems({"", "Open", "Site", "UserPass", "UserSite"});
  cbProxyType->setCurrentIndex(0);
  publishingMode_ = false;
  tc_->setCurrentIndex(pgFtp);
  if (!config) return;
  auto v = [&](const char* key) { return ToQString(config->GetSubValue(key)); };
  auto b = [&](const char* key) { return config->GetSubValue(key) == "true"; };
  ebFtpAddress->setText(v("ftp-address"));
  ebFtpPort->setText(v("ftp-port"));
  ebLoginName->setText(v("ftp-user"));
  ebPassword->setText(ToQString(ReadConfigSecret(*config, "ftp-password")));
  cbSavePassword->setChecked(b("ftp-remember-password"));
  ebFtpPublishDir->setText(v("ftp-publish-dir"));
  cbPasvMode->setChecked(b("PASV-mode"));
  cbUseProxy->setChecked(b("ftp-use-proxy"));
  const std::string proxyType = Trim(config->GetSubValue("ftp-proxy-type"));
  if (!proxyType.empty())
    for (int i = 0; i < cbProxyType->count(); ++i)
      if (SameText(cbProxyType->itemText(i).toStdString(), proxyType)) cbProxyType->setCurrentIndex(i);
  ebProxyAddress->setText(v("ftp-proxy"));
  ebProxyPort->setText(v("ftp-proxy-port"));
  cbLoginProxy->setChecked(b("ftp-login-proxy"));
  ebProxyUser->setText(v("ftp-proxy-user"));
  ebProxyPassword->setText(ToQString(ReadConfigSecret(*config, "ftp-proxy-password")));
  ShowPath(LocalPublishDir, config->GetSubValue("local-publish-dir"));
  GenWARFile->setChecked(b("generate-war-file"));
  ShowPath(WarFileName, config->GetSubValue("war-file-name"));
  ShowPath(CDPrintDir, config->GetSubValue("CD-print-dir"));
  ShowPath(EJDKDir, config->GetSubValue("j2sdk-dir"));
  const std::string qxexec = config->GetSubValue("publish-qxexec");
  includeFramework_ = qxexec.empty() || config->GetSubBool("publish-qxexec");
  if (ebFtpPort->text().isEmpty()) ebFtpPort->setText("21");
  const std::string type = config->GetSubValue("publish-type");
  tc_->setCurrentIndex(type == "local" ? pgLocal : type == "package" ? pgPackage : pgFtp);
  if (config->GetSubValue("package-option") == "usej2sdk")
    rbUseJDK->setChecked(true);
  else
    rbCopyJDK->setChecked(true);
  ebPublishPort->setText(ToQString(NonEmptyOr(config->GetSubValue("package-publish-port"), "80")));
  ebSdPort->setText(ToQString(NonEmptyOr(config->GetSubValue("package-shutdown-port"), "10330")));
  UpdateEnabling();
}

void TFormPublishing::UpdateEnabling() {
  const bool proxy = cbUseProxy->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{cbProxyType, ebProxyAddress, ebProxyPort, cbLoginProxy})
    w->setEnabled(proxy);
  const bool login = cbLoginProxy->isEnabled() && cbLoginProxy->isChecked();
  ebProxyUser->setEnabled(login);
  ebProxyPassword->setEnabled(login);
  WarFileName->setEnabled(GenWARFile->isChecked());
  WarFileLabel->setEnabled(GenWARFile->isChecked());
  EJDKDir->setEnabled(!rbCopyJDK->isChecked());
}

void TFormPublishing::BrowseFolder(QLineEdit* edit) {
  std::string folder;
  if (SelectFolderDialog(Expanded(Text(edit)), "Select Publish Directory", folder, this))
    ShowPath(edit, PathOrganizer().FoldMacros(folder));
}

void TFormPublishing::BrowseWar() {
  std::string file = Expanded(Text(WarFileName));
  if (SaveFileDialog("WAR File (*.war)|*.war", ExtractFilePath(file), "Select WAR File", this, file))
    ShowPath(WarFileName, PathOrganizer().FoldMacros(file));
}

// --- validation -----------------------------------------------------------------------------------

bool TFormPublishing::ValidateFtp(std::string& message) {
  if (Text(ebFtpAddress).empty())
    message = "Ftp address is invalid.";
  else if (Text(ebLoginName).empty())
    message = "Login name is invalid. ";
  if (!message.empty()) return false;
  if (!IsValidHostAddress(Text(ebFtpAddress)))
    message = "Ftp address is invalid.";
  else if (!IsValidPortText(Text(ebFtpPort)))
    message = "Port is invalid.";
  else if (!IsValidHostAddress(Text(ebProxyAddress)))
    message = "Proxy address is invalid.";
  else if (!IsValidPortText(Text(ebProxyPort)))
    message = "Proxy Port is invalid.";
  return message.empty();
}

int TFormPublishing::ValidateLocal(std::string& message, std::string& folder) {
  folder = Expanded(Text(LocalPublishDir));
  int result = 0;
  if (folder.empty()) {
    message = "Publish Directory cannot be empty. ";
    return 1;
  }
  if (!PathFolderExists(folder)) {
    message = "Publish directory does not exists. Do you want to create it? ";
    result = 2;
  }
  if (!GenWARFile->isChecked()) return result;
  std::string war = Expanded(Text(WarFileName));
  const bool hadExt = !ExtractFileExt(war).empty();
  bool ok = CheckWarFileName(war) == TWarNameCheck::Valid;
  if (ok && !hadExt) WarFileName->setText(WarFileName->text().trimmed() + ".war");
  if (ok) {
    const QString native = ToQString(ToNativePath(war));
    if (QFile::exists(native)) {
      if (QXMessageDlg("Confirmation", "War file already exists. Do you want to replace it?",
                       TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) {
        message = "Please choose another War file name";
        return 1;
      }
    } else {
      // The name must be one the file system takes: write a probe and remove it.
      ok = PathCreateFolderTree(ExtractFilePath(war));
      if (ok) {
        QFile probe(native);
        ok = probe.open(QIODevice::WriteOnly) && probe.write("x\r\n") == 3;
        probe.close();
        QFile::remove(native);
      }
    }
  }
  if (!ok) {
    message = "WAR File Name is invalid. ";
    return 1;
  }
  return result;
}

int TFormPublishing::ValidatePackage(std::string& message, std::string& folder) {
  folder = Expanded(Text(CDPrintDir));
  if (folder.empty()) {
    message = "Publish Directory cannot be empty. ";
    return 1;
  }
  if (rbUseJDK->isChecked() && Text(EJDKDir).empty()) {
    message = "J2SDK Directory cannot be empty. ";
    return 1;
  }
  if (!PathFolderExists(folder)) {
    message = "Directory does not exists. Do you want to create it? ";
    return 2;
  }
  return 0;
}

bool TFormPublishing::ValidateSettings() {
  std::string message, folder;
  int outcome = 0;
  switch (tc_->currentIndex()) {
    case pgFtp: outcome = ValidateFtp(message) ? 0 : 1; break;
    case pgLocal: outcome = ValidateLocal(message, folder); break;
    default: outcome = ValidatePackage(message, folder); break;
  }
  if (outcome == 0) return true;
  if (outcome == 1) {
    ShowMessage(message, TMsgDlgType::mtWarning);
    return false;
  }
  if (QXMessageDlg("Confirmation", message, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return false;
  if (!PathHasDrive(folder) || !PathCreateFolderTree(folder)) {
    ShowMessage("Target directory \"" + ToDisplayPath(folder) + "\" cannot be created.", TMsgDlgType::mtWarning);
    return false;
  }
  return true;
}

void TFormPublishing::StoreSettings() {
  if (!config_) return;
  TDepConfig& c = *config_;
  static const char* const kTypes[] = {"ftp", "local", "package"};
  StoreTextSetting(c, "publish-type", kTypes[std::clamp(tc_->currentIndex(), 0, 2)]);
  StoreTextSetting(c, "ftp-address", Text(ebFtpAddress));
  StoreTextSetting(c, "ftp-port", Text(ebFtpPort));
  StoreTextSetting(c, "ftp-user", Text(ebLoginName));
  StoreBoolSetting(c, "ftp-remember-password", cbSavePassword->isChecked());
  StoreConfigSecret(c, "ftp-password", Text(ebPassword));
  StoreBoolSetting(c, "ftp-use-proxy", cbUseProxy->isChecked());
  StoreTextSetting(c, "ftp-proxy", Text(ebProxyAddress));
  StoreTextSetting(c, "ftp-proxy-port", Text(ebProxyPort));
  StoreTextSetting(c, "ftp-proxy-type", Trim(cbProxyType->currentText().toStdString()));
  StoreBoolSetting(c, "ftp-login-proxy", cbLoginProxy->isChecked());
  StoreTextSetting(c, "ftp-proxy-user", Text(ebProxyUser));
  StoreConfigSecret(c, "ftp-proxy-password", Text(ebProxyPassword));
  StoreTextSetting(c, "ftp-publish-dir", Text(ebFtpPublishDir));
  StoreBoolSetting(c, "PASV-mode", cbPasvMode->isChecked());
  StoreTextSetting(c, "local-publish-dir", Typed(LocalPublishDir));
  StoreTextSetting(c, "CD-print-dir", Typed(CDPrintDir));
  StoreBoolSetting(c, "generate-war-file", GenWARFile->isChecked());
  StoreTextSetting(c, "war-file-name", Typed(WarFileName));
  StoreBoolSetting(c, "publish-qxexec", includeFramework_);
  const std::string port = Text(ebPublishPort), sdPort = Text(ebSdPort);
  if (port == "80")
    RemoveSetting(c, "package-publish-port");
  else
    StoreTextSetting(c, "package-publish-port", port);
  if (sdPort == "10330")
    RemoveSetting(c, "package-shutdown-port");
  else
    StoreTextSetting(c, "package-shutdown-port", sdPort);
  StoreTextSetting(c, "package-option", rbCopyJDK->isChecked() ? "copyj2sdk" : "usej2sdk");
  StoreTextSetting(c, "j2sdk-dir", Typed(EJDKDir));
}

void TFormPublishing::PublishClick() {
  if (!ValidateSettings()) return;
  StoreSettings();
  published_ = true;
  done(QDialog::Accepted);
}

void TFormPublishing::SaveClick() {
  if (!ValidateSettings()) return;
  StoreSettings();
  done(QDialog::Accepted);
}

}  // namespace qx
