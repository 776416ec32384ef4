#pragma once
// "Deployment": edits copies of the current project's deployment
// configurations (web application, build parameters, local test server) and
// hands them back to the project on OK. The shown copy can be built and
// published from here. Encrypted build parameters go to the secret store when
// OK is pressed; the configuration keeps only their names.

#include <QDialog>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/node.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace qx {

class TAmbrelButton;
class TDepConfig;
class TProject;

class TFormDepConfigSettings : public QDialog {
  Q_OBJECT
public:
  explicit TFormDepConfigSettings(QWidget* parent = nullptr, TProject* project = nullptr);
  ~TFormDepConfigSettings() override;

  void InitForm() {}
  // What Build and Publish run; by default the build run and the publishing dialog.
  std::function<void(TDepConfig*copy)> OnBuild, OnPublish;

  // The dialog's commands, as its buttons run them.
  void CloneConfig();
  void DeleteConfig();
  void AddParameter();
  void RemoveParameter();
  void EditParameter(int row, const std::string& text);
  void ComboTextChanged(const QString& text);
  void BuildShown();
  void PublishShown();
  void OpenBuildFolder(bool pagesFolder);
  void OkClick();

  TDepConfig* Shown() const { return shown_; }
  std::vector<TDepConfig*> Copies() const;
  TDepConfig* CopyNamed(const std::string& name) const;
  bool CopyChanged(const TDepConfig* copy) const { return changed_.count(copy) > 0; }
  // The copy's settings as one text, to see whether a dialog changed any.
  static std::string SettingsText(const TDepConfig* copy);
  // The value of the generate item that is selected; empty when none is.
  std::string SelectedGenerate() const;
  // A stored "generate" value as the pick list reads it.
  static std::string ReadGenerate(const std::string& stored);

  QComboBox *cmbConfigList, *GenerationPickEdit, *ServiceExtension, *PortClass;
  QCheckBox *ActiveConfig, *SubAppl, *EncryptionCheckbox, *EnableJavaDebug;
  QLineEdit *ApplName, *SubApplName, *BuildDir, *editName, *JDKHome, *TomcatHome;
  QLabel* GenerationLabel;
  QSpinBox* MaxHeapSize;
  QTableWidget* BuildParmsInspector;
  TAmbrelButton *btnAdd, *btnRemove, *btnOK, *btnCancel;
  QAction *actCloneConfig, *actDeleteConfig, *actBuild, *actPublish, *actOpenBuilFolder;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void FillGeneration();
  void CopyConfigurations();
  void ShowCopy(TDepConfig* copy);
  void StoreShown();
  void UpdateActions();
  void Put(TDepConfig* copy, const std::string& key, const std::string& value);
  void AddRow(const std::string& name, const std::string& value, bool encrypted);
  void BrowseFolder(QLineEdit* edit, const char* title);

  TProject* project_;
  std::vector<NodePtr<TDepConfig>> copies_;  // the working list, in project order
  std::set<const TDepConfig*> changed_;
  // Copies whose publishing settings the Publishing dialog changed.
  std::set<const TDepConfig*> publishChanged_;
  std::map<std::string, std::string> cloneOrigin_;  // clone name -> the name it was made from
  std::vector<std::string> cloneOrder_;
  // Secrets typed for encrypted parameters: configuration name -> parameter -> value.
  std::map<std::string, std::map<std::string, std::string>> pendingSecrets_;
  std::vector<std::string> languages_;
  TDepConfig* shown_ = nullptr;
  bool updating_ = false;
  bool shownOnce_ = false;
};

}  // namespace qx
