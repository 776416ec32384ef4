/*
 * Keeps the list of known file types and notes whether it has been changed. A type's setters
 * ignore refused or equal values and report a real change to the owning list, which sets its
 * modified flag unless defaults are being added. The list owns its types, so a pointer from Add or
 * Items dies when that type is removed or the list is cleared.
 */
#include "xmleditor/definedexts.h"

#include <algorithm>

#include "foundation/strutils.h"
#include "foundation/widestrings.h"
#include "xmleditor/editorutils.h"

namespace qx {

const TDefaultExtensionRec DefaultExtensions[5] = {
    {"xml", "utf-8", "Xml File"},
    {"qxpr", "utf-16", "Quillon Project File (.qxpr)"},
    {"qxpa", "utf-16", "Quillon Page File (.qxpa)"},
    {"qxco", "utf-16", "Quillon Component File (.qxco)"},
    {"qxel", "utf-16", "Quillon Element File (.qxel)"},
};

void TDefinedExtension::SetExtension(const std::string& value) {
  if (!IsValidExtension(value)) return;
  const std::string bare = value.front() == '.' ? value.substr(1) : value;
  // ".xml" and "xml" both end up as "xml"; a lone dot leaves nothing and is dropped.
  if (bare.empty() || bare == extension_) return;
  extension_ = bare;
  Changed();
}

void TDefinedExtension::SetDescription(const std::string& value) {
  if (value == description_) return;
  description_ = value;
  Changed();
}

void TDefinedExtension::SetEncoding(const std::string& value) {
  if (!IsKnownEncodingW(Utf8ToWide(value))) return;
  const std::string lower = LowerCase(Trim(value));
  // The comparison uses the lowered name, so "UTF-8" over "utf-8" counts as no change.
  if (lower == encoding_) return;
  encoding_ = lower;
  Changed();
}

void TDefinedExtension::Changed() {
  if (owner_) owner_->Changed();
}

TDefinedExtension* TDefinedExtensionList::Add(const std::string& extension, const std::string& encoding,
                                              const std::string& description) {
  auto item = std::make_unique<TDefinedExtension>(this);
  item->SetExtension(extension);
  // Still empty means the setter refused the extension; the new item is freed on return and the
  // list stays as it was. Duplicates are not looked for here, which is why AddDefaults asks
  // IndexOf first.
  if (item->Extension().empty()) return nullptr;
  item->SetEncoding(encoding);
  item->SetDescription(description);
  items_.push_back(std::move(item));
  Changed();
  return items_.back().get();
}

void TDefinedExtensionList::Clear() {
  // While this is set Remove returns at once, so it cannot erase from the vector that the loop is
  // emptying.
  clearing_ = true;
  while (!items_.empty()) items_.pop_back();
  clearing_ = false;
  Changed();
}

void TDefinedExtensionList::AddDefaults() {
  // Both the setters and Add report changes, so the flag has to cover the whole loop.
  addingDefaults_ = true;
  for (const TDefaultExtensionRec& rec : DefaultExtensions)
    if (IndexOf(rec.Extension) < 0) Add(rec.Extension, rec.Encoding, rec.Description);
  addingDefaults_ = false;
}

void TDefinedExtensionList::Remove(TDefinedExtension* item) {
  if (clearing_) return;
  auto it = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
  if (it != items_.end()) items_.erase(it);
}

TDefinedExtension* TDefinedExtensionList::Items(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int TDefinedExtensionList::IndexOf(const std::string& extension) const {
  if (Trim(extension).empty()) return -1;
  for (int i = 0; i < Count(); ++i)
    if (SameText(items_[static_cast<size_t>(i)]->Extension(), extension)) return i;
  return -1;
}

void TDefinedExtensionList::Changed() {
  if (!addingDefaults_) modified_ = true;
}

TDefinedExtensionList& GetDefinedExtensions() {
  static TDefinedExtensionList list;
  return list;
}

}  // namespace qx
