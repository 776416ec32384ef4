#pragma once
// The "ASCII files" dialog: the extensions FTP publishing sends in ASCII
// mode, as one text of extensions each followed by ";".

#include <string>

#include "foundation/gui/filedialogs.h"

class QLineEdit;
class QTreeWidget;

namespace qx {

class TAmbrelButton;
class TEPosSaver;

extern const char* const kDefaultFtpAsciiExtensions;

class TFtpASCIIForm : public TUnscaledForm {
public:
  explicit TFtpASCIIForm(QWidget* parent = nullptr);

  void SetText(const std::string& text);
  std::string GetText() const;

  QTreeWidget* ASCIITreeList() const { return list_; }
  QLineEdit* ExtEdit() const { return edit_; }
  void Add();
  void Replace();
  void Remove();
  void SetDefaults();

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool Listed(const std::string& extension) const;
  void Append(const std::string& extension);

  QTreeWidget* list_;
  QLineEdit* edit_;
  TEPosSaver* posSaver_;
  bool sectionMissing_ = false;
};

}  // namespace qx
