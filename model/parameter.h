#pragma once
// Nodes that carry a value: a text with a property type code. Setting a value
// is the smallest change of the model; it is what the undo history records
// and what the inspector writes. Attributes are the parameters that
// properties, elements and pages keep in their attribute lists.

#include <cstdint>
#include <memory>
#include <string>

#include "model/node.h"
#include "model/nodelist.h"

namespace qx {

// file 7, xfile 8, imgfile 36, designimage 37, path 50.
constexpr bool IsFileValueType(int code) {
  return code == 7 || code == 8 || code == 36 || code == 37 || code == 50;
}

class TEParameter : public TOMNode {
  QX_OM_NODE_CLASS(TEParameter)
  static constexpr TOMClassTags kClassTags = ctParameter;
  explicit TEParameter(TOMNode* owner = nullptr);
  ~TEParameter() override;

  void AssignTo(TOMNode* target, bool deep) override;

  virtual void ValueChanged() {}
  virtual std::string GetValue() const { return value_; }
  // The value as this node stores it, without a copy; what GetValue answers
  // only for the classes that do not answer another.
  const std::string& StoredValue() const { return value_; }
  virtual void SetValue(const std::string& value);
  virtual std::uint8_t GetValueType() const { return valueType_; }
  // Stores the code; no notification.
  virtual void SetValueType(std::uint8_t code) { valueType_ = code; }
  // True when Compare is false; otherwise whether Value differs exactly from the current value.
  virtual bool ValueDiffers(const std::string& value, bool compare) const;
  virtual bool SameValue(const std::string& value, bool caseSensitive) const;

private:
  std::string value_;
  std::uint8_t valueType_ = 0;
};

class TAttribute : public TEParameter {
  QX_OM_NODE_CLASS(TAttribute)
  static constexpr TOMClassTags kClassTags = TEParameter::kClassTags | ctAttribute;
  explicit TAttribute(TOMNode* owner = nullptr);
  ~TAttribute() override;

  // A node of the same class, without owner and in no list, assigned from this one.
  virtual NodePtr<TAttribute> Clone(bool deep);

  // A "caption" attribute that does not broadcast itself tells the messenger
  // when it changes, as a rename of its broadcasting owner's caption.
  void NameChanged() override;
  void ValueChanged() override;

private:
  void BroadcastCaption();
};

// The attributes of a property: kind 2 only, exact names.
class TOMAttrList : public TOMNodeList {
public:
  TOMAttrList(TOMNode* owner, TOMKindSet allowedKinds);

  using TOMNodeList::Add;
  // Adds an attribute of that name (AddNew).
  virtual TAttribute* Add(const std::string& name);
  TAttribute* Find(const std::string& name) const;
  TAttribute* GetItem(int index) const { return NodeCast<TAttribute>(TOMNodeList::GetItem(index)); }
  // Empty when there is no such attribute.
  std::string GetValue(const std::string& name) const;
  // Found or added, then set.
  virtual void SetValue(const std::string& name, const std::string& value);
  bool GetBool(const std::string& name) const;
  void SetBool(const std::string& name, bool flag);

protected:
  TOMAttrList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds)
      : TOMNodeList(owner, itemClass, allowedKinds) {}
};

}  // namespace qx
