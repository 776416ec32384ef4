#pragma once
// The form of a page and its input controls: the form container with its
// hidden fields and the markers the printer fills with the form's submit and
// reset handlers, and the edit box, file box, edit area, check box, radio
// button, button, combo box and list box with their option lists.
//
// A form is a container: its opening part writes the form tag and its layout
// table, its closing part the hidden fields and the end tags. Submission goes
// through the form's action (a link URL), the submitForm/resetForm script
// functions called from buttons, and the form events and hidden fields the
// printer puts at the markers left here.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <string>

namespace qx {

std::string EmitForm();
// Edit box and file box.
std::string EmitEditBox();
std::string EmitEditArea();
std::string EmitCheckBox();
std::string EmitRadioButton();
std::string EmitButton();
std::string EmitComboBox();
std::string EmitListBox();

// Option tags of the current element's "options" property. Value is the
// control's value; a static value marks its option selected and is cleared,
// so that the bound options do not test it again.
void EmitStaticOptions(std::string& value, std::string& out);
// An xsl:for-each that writes option tags from data. Source: "select path,
// value expression, caption expression, (sort keys), (name:select variables)"
// and, with WithSelectedTest, a selected test. Appends to Out.
void EmitBoundOptions(const std::string& source, std::string& value, const std::string& staticOptions,
                      bool withSelectedTest, std::string& out);

// The "_enc" and "_rand" hidden inputs of the current form.
std::string GetFormHiddenFields();

// Registers the emitters above for their element kinds.
void InstallFormEmitters();

}  // namespace qx
