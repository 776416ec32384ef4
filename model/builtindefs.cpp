/*
 * Carries the definition documents as XML text in the program and builds the base element of each
 * listed type from them. BuildBaseDefinitions puts the texts into a static array, installs
 * callbacks that hand them out, and starts the load while the texts are still there.
 * LoadElementTypeDefinitions then needs the element definitions to be available: for each type
 * name it finds the definition, mirrors its tree as properties with default values, and puts the
 * element into a new definition cache under its file name. A missing definition or a failed
 * element stops the program with a message, since nothing useful can be done without these types.
 * BuiltinDefinitionText can also be called alone to get a document in its file form.
 */
#include "model/builtindefs.h"

#include <array>
#include <string_view>

#include "foundation/format.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "model/element.h"
#include "model/libcash.h"

namespace qx {

namespace {

// The documents as the program carries them, without the declaration line:
// one definition per line, two blanks of indentation per level.
// clang-format off
constexpr std::string_view kElementDocument = R"omxml(<XML-ELEMENT>
  <page attrs="name,id,basedon,rules,locked,caption,generate,modate,alternates,genprecond" caption="Page" locked="false" shbm="page">
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <language attrs="rules,helpbm" type="language" caption="Language" default="" cat="f" shbm="prop.language"/>
    <charset attrs="rules,helpbm" type="charset" caption="Character set" default="" shbm="prop.charset"/>
    <title attrs="rules,helpbm" type="string" caption="Page Title" default="Untitled" cat="f" shbm="prop.title"/>
    <metas attrs="rules,helpbm" type="metas" caption="Metas" subpropname="meta" dlm=";" accumulate="true" saveindents="true" shbm="prop.metas"/>
    <theme attrs="rules,helpbm" type="theme" caption="Theme" rules="hid" theme="false" shbm="prop.theme"/>
    <align attrs="rules,helpbm" type="dropdown" caption="Align" default="Left" options="Left,Right,Center" shbm="prop.align"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" shbm="prop.rect">
      <width type="integer" caption="Width" default="1024" range="5,2500"/>
      <height type="integer" caption="Height" default="1600" range="5,32000"/>
    </rect>
    <fixedwidth attrs="rules,helpbm" type="dropdown" caption="Fixed Width" default="True" options="True,False,None" cat="v" theme="true" shbm="prop.fixedwidth"/>
    <fixedheight attrs="rules,helpbm" type="dropdown" caption="Fixed Height" default="True" options="True,False,None" cat="v" theme="true" shbm="prop.fixedheight"/>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ns type="boolean" caption="No Select" default="false"/>
      <nd type="boolean" caption="No Delete" default="false"/>
      <ro type="boolean" caption="Readonly" default="false"/>
      <nc type="boolean" caption="No New Child" default="false"/>
      <add type="boolean" caption="Allow Add Child" default="true" rules="hid"/>
    </restr>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True" rules="hid"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <background attrs="rules,helpbm" type="propgroup" caption="Background" shbm="prop.background">
      <color type="color" default="white"/>
      <image type="imgfile"/>
      <sound type="file" restr="*.wav;*.mid;*.ram;*.ra;*.aif;*.au"/>
      <loop type="integer" default="-1"/>
    </background>
    <colors attrs="rules,helpbm" type="propgroup" caption="Link Colors" shbm="prop.colors">
      <link type="color" default=""/>
      <vlink type="color" default=""/>
      <alink type="color" default=""/>
    </colors>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onclick type="event" caption="OnClick"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onerror type="event" caption="OnError" rules="hid"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onleave type="event" caption="OnLeave" rules="hid"/>
      <onload type="event" caption="OnLoad"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
      <onresize type="event" caption="OnResize"/>
      <onunload type="event" caption="OnUnload"/>
    </events>
    <elements attrs="rules,helpbm" rules="hid"/>
    <previewxml attrs="rules,helpbm" type="xfile" caption="XML File for Preview" restr="*.xml" shbm="prop.previewxml"/>
    <genhtml attrs="rules,helpbm" type="boolean" caption="Generate Html" default="False" shbm="prop.genhtml"/>
    <useqx attrs="rules,helpbm" type="dropdown" caption="Use Quillon AF" default="True" options="True,False" shbm="prop.useqx"/>
    <roottag attrs="rules,helpbm" type="string" caption="XML Root Tag Name" default="root" shbm="prop.roottag"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <headhtml attrs="rules,helpbm" type="xslcode" caption="HTML Code for Head Section" jumpstart="headhtml-start" jumpend="headhtml-end" shbm="prop.headhtml"/>
    <basehref attrs="rules,helpbm" type="string" caption="Base Href" shbm="prop.basehref"/>
    <srcprefix attrs="rules,helpbm" type="string" caption="Prefix For Page Sources" shbm="prop.srcprefix"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code..." shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" rules="hid" hin="a,w" ctxmenu="HTML Code..." shbm="prop.htmlcode"/>
    <nocache attrs="rules,helpbm" type="boolean" caption="Avoid Browser Caching" default="false" shbm="prop.nocache"/>
    <checkpoint attrs="rules,helpbm" type="checkpoint" caption="Access Control" shbm="prop.checkpoint"/>
    <cmddef attrs="rules,helpbm" type="xmldata" caption="Command Definitions" valuetype="begin-end" shbm="prop.cmddef"/>
    <pdr attrs="rules,helpbm" type="xmldata" caption="Page Data Requests" valuetype="begin-end" shbm="prop.pdr"/>
    <ptemplc attrs="rules,helpbm" type="xmldata" caption="Process Template Calls" rules="hid" valuetype="begin-end" shbm="prop.ptemplc"/>
    <confpage attrs="rules,helpbm" type="boolean" caption="Configuration Page" default="false" shbm="prop.confpage"/>
    <lookup attrs="rules,helpbm" type="boolean" caption="Enable LookUp" default="false" shbm="prop.lookup"/>
    <resourcedsn attrs="rules,helpbm" type="string" caption="Resource Data Source Name" default="r" shbm="prop.resourcedsn"/>
    <doctype attrs="rules,helpbm" type="propgroup" caption="Document Type" shbm="prop.doctype">
      <public type="combo" options=",-//W3C//DTD HTML 4.01 Transitional//EN,-//W3C//DTD HTML 4.01//EN,-//W3C//DTD XHTML 1.0 Transitional//EN,-//W3C//DTD XHTML 1.0 Strict//EN,-//W3C//DTD XHTML 1.1//EN"/>
      <system type="combo" options=",http://www.w3.org/TR/html4/loose.dtd,http://www.w3.org/TR/html4/strict.dtd,http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd,http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd,http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd"/>
    </doctype>
    <xsl-document-layout attrs="rules,helpbm" type="xsl-layout" caption="XSL Document Layout" jumpstart="xsl-document-layout-start" jumpend="xsl-document-layout-end" shbm="prop.xsl-document-layout"/>
    <html-document-layout attrs="rules,helpbm" type="html-layout" caption="HTML Document Layout" jumpstart="html-document-layout-start" jumpend="html-document-layout-end" shbm="prop.html-document-layout"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </page>
  <panel attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Panel" shbm="panel">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rollup attrs="rules,helpbm" type="boolean" caption="Roll-up" default="False" rules="hid" editable="false" shbm="prop.rollup"/>
    <unrolledheight attrs="rules,helpbm" type="integer" caption="Unrolled Height" default="60" rules="hid" editable="false" shbm="prop.unrolledheight"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="220"/>
      <height type="integer" caption="Height" default="60"/>
    </rect>
    <fixedwidth attrs="rules,helpbm" type="dropdown" caption="Fixed Width" default="Auto" options="Auto,True,False,None" cat="v" theme="true" shbm="prop.fixedwidth"/>
    <fixedheight attrs="rules,helpbm" type="dropdown" caption="Fixed Height" default="Auto" options="Auto,True,False,None" cat="v" theme="true" shbm="prop.fixedheight"/>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
      <nc type="dropdown" caption="No New Child" default="inherited" options="true,false,inherited"/>
      <add type="dropdown" caption="Allow Add Child" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <background attrs="rules,helpbm" type="propgroup" caption="Background" shbm="prop.background">
      <color type="color"/>
      <image type="imgfile"/>
      <repeat type="dropdown" default="Repeat" options="Repeat,Repeat-x,Repeat-y,No-repeat" rules="hid"/>
    </background>
    <border attrs="rules,helpbm" type="propgroup" caption="Border" shbm="prop.border">
      <width type="combo" default="0" options="0,1,2,3,4,5,6,7"/>
      <color type="color" default="silver"/>
    </border>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <compact attrs="rules,helpbm" type="boolean" caption="Compact Table" default="false" shbm="prop.compact"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Top" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onclick type="event" caption="OnClick"/>
      <onbeforecreate type="event" caption="OnBeforeCreate"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <repeat attrs="rules,helpbm" type="propgroup" caption="Repeat" cat="f" hin="e" shbm="prop.repeat">
      <foreach type="datasource"/>
      <sort type="sort"/>
      <direction type="dropdown" default="Vertical" options="Vertical,Horizontal"/>
      <blockby type="combo" default="1" options="1,2,3,4,5,6,7,8,9"/>
      <xslparms type="repeatparms"/>
    </repeat>
    <elements attrs="rules,helpbm" rules="hid"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <ctdefbc attrs="rules,helpbm" type="memo" caption="CT Definitions (Before Close)" subpropname="l" dlm="CRLF" shbm="prop.ctdefbc"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
    <handlepos attrs="rules,helpbm" type="dropdown" caption="Handle Position" default="None" options="None,TopLeft,TopRight,BottomLeft,BottomRight" shbm="prop.handlepos"/>
  </panel>
  <text attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Text" shbm="text">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="127"/>
      <height type="integer" caption="Height" default="26"/>
    </rect>
    <fixedwidth attrs="rules,helpbm" type="dropdown" caption="Fixed Width" default="Auto" options="Auto,True,False" cat="v" theme="true" shbm="prop.fixedwidth"/>
    <fixedheight attrs="rules,helpbm" type="dropdown" caption="Fixed Height" default="True" options="Auto,True,False" cat="v" theme="true" shbm="prop.fixedheight"/>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" shbm="prop.value"/>
    <format attrs="rules,helpbm" type="numberformat" caption="Value Format" shbm="prop.format"/>
    <embscript attrs="rules,helpbm" type="embscript" caption="Embedded Script" shbm="prop.embscript"/>
    <href attrs="rules,helpbm" type="hrefgroup" caption="Hyperlink" shbm="prop.href">
      <value type="href"/>
      <type type="sitypelist" default="{page}" options="{page},Servlet,ASP,PHP,CGI" rules="hid"/>
      <site type="sitelist" rules="hid"/>
      <target type="combo" default="Default" options="Default,New Window,Same Frame,Whole Page,Parent Frame"/>
      <accesskey type="string"/>
      <class type="string"/>
    </href>
    <bookmark attrs="rules,helpbm" type="string" shbm="prop.bookmark"/>
    <atype attrs="rules,helpbm" type="dropdown" caption="Action Type" default="Use Href" options="Use Href,Submit Form,Reset Form" shbm="prop.atype"/>
    <multiline attrs="rules,helpbm" type="boolean" caption="Multi Line" default="False" shbm="prop.multiline"/>
    <buildbreaks attrs="rules,helpbm" type="boolean" caption="Build Breaks From LFs" default="False" rules="hid" shbm="prop.buildbreaks"/>
    <wsidv attrs="rules,helpbm" type="dropdown" caption="For Whitespace in Dynamic Value" default="" options=",1. Build Space Chars,2. Build Break Tags and Space Chars" shbm="prop.wsidv"/>
    <align attrs="rules,helpbm" type="dropdown" caption="Alignment" default="Left" options="Left,Right,Center,Justify" shbm="prop.align"/>
    <valign attrs="rules,helpbm" type="dropdown" caption="Vert. Alignment" default="Middle" options="Top,Middle,Bottom" shbm="prop.valign"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <background attrs="rules,helpbm" type="propgroup" caption="Background" shbm="prop.background">
      <color type="color"/>
      <image type="imgfile"/>
      <repeat type="dropdown" default="Repeat" options="Repeat,Repeat-x,Repeat-y,No-repeat" rules="hid"/>
    </background>
    <border attrs="rules,helpbm" type="propgroup" caption="Border" shbm="prop.border">
      <width type="combo" default="0" options="0,1,2,3,4,5,6,7"/>
      <color type="color" default="silver"/>
    </border>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <label attrs="rules,helpbm" type="propgroup" caption="Label" shbm="prop.label">
      <for type="string"/>
      <accesskey type="string"/>
    </label>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </text>
  <richtext attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Rich Text" shbm="richtext">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="185"/>
      <height type="integer" caption="Height" default="89"/>
    </rect>
    <fixedwidth attrs="rules,helpbm" type="dropdown" caption="Fixed Width" default="Auto" options="Auto,True,False" cat="v" theme="true" shbm="prop.fixedwidth"/>
    <fixedheight attrs="rules,helpbm" type="dropdown" caption="Fixed Height" default="Auto" options="Auto,True,False" cat="v" theme="true" shbm="prop.fixedheight"/>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <border attrs="rules,helpbm" type="propgroup" caption="Border" shbm="prop.border">
      <width type="combo" default="0" options="0,1,2,3,4,5,6,7"/>
      <color type="color" default="silver"/>
    </border>
    <htmlvalue attrs="rules,helpbm" type="string" rules="hid" shbm="prop.htmlvalue"/>
    <streamvalue attrs="rules,helpbm" type="memo" rules="hid" subpropname="l" dlm="CRLF" shbm="prop.streamvalue"/>
    <xmlvalue attrs="rules,helpbm" type="string" rules="hid" valuetype="cdata" shbm="prop.xmlvalue"/>
    <valign attrs="rules,helpbm" type="dropdown" default="Top" options="Top,Middle,Bottom" shbm="prop.valign"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <shands attrs="rules,helpbm" type="xslcode" caption="Short Hands" shbm="prop.shands"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </richtext>
  <image attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Image" reqprops="source" defprop="source" shbm="image">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="102"/>
      <height type="integer" caption="Height" default="102"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <fixed attrs="rules,helpbm" type="boolean" caption="Fixed Dimensions" default="True" shbm="prop.fixed"/>
    <border attrs="rules,helpbm" type="propgroup" caption="Border" rules="hid" shbm="prop.border">
      <width type="combo" default="0" options="0,1,2,3,4,5,6,7"/>
      <color type="color" default="silver"/>
    </border>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <source attrs="rules,helpbm" type="imgfile" shbm="prop.source"/>
    <lowsrc attrs="rules,helpbm" type="imgfile" shbm="prop.lowsrc"/>
    <href attrs="rules,helpbm" type="hrefgroup" caption="Hyperlink" shbm="prop.href">
      <value type="href"/>
      <type type="sitypelist" default="{page}" options="{page},Servlet,ASP,PHP,CGI" rules="hid"/>
      <site type="sitelist" rules="hid"/>
      <target type="combo" default="Default" options="Default,New Window,Same Frame,Whole Page,Parent Frame"/>
      <accesskey type="string"/>
    </href>
    <atype attrs="rules,helpbm" type="dropdown" caption="Action Type" default="Use Href" options="Use Href,Submit Form,Reset Form" shbm="prop.atype"/>
    <alt attrs="rules,helpbm" type="string" shbm="prop.alt"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <map attrs="rules,helpbm" type="imgmap" subpropname="area" dlm=";" shbm="prop.map"/>
    <thumbnail attrs="rules,helpbm" type="boolean" caption="Create Thumbnail" default="false" shbm="prop.thumbnail"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Top" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onabort type="event" caption="OnAbort"/>
      <onblur type="event" caption="OnBlur"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onerror type="event" caption="OnError"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onload type="event" caption="OnLoad"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </image>
  <action attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Action" reqprops="href" shbm="action">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="51"/>
      <height type="integer" caption="Height" default="23"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" shbm="prop.value"/>
    <align attrs="rules,helpbm" type="dropdown" caption="Text Alignment" default="Left" options="Left,Right,Center" shbm="prop.align"/>
    <valign attrs="rules,helpbm" type="dropdown" default="Middle" options="Top,Middle,Bottom" rules="hid" shbm="prop.valign"/>
    <href attrs="rules,helpbm" type="hrefgroup" caption="Hyperlink" shbm="prop.href">
      <value type="href"/>
      <type type="sitypelist" default="{page}" options="{page},Servlet,ASP,PHP,CGI" rules="hid"/>
      <site type="sitelist" rules="hid"/>
      <target type="combo" default="Default" options="Default,New Window,Same Frame,Whole Page,Parent Frame"/>
      <accesskey type="string"/>
      <class type="string"/>
    </href>
    <atype attrs="rules,helpbm" type="dropdown" caption="Action Type" default="Use Href" options="Use Href,Submit Form,Reset Form" shbm="prop.atype"/>
    <kind attrs="rules,helpbm" type="dropdown" caption="Element Type" default="Button" options="Button,Image,Text" shbm="prop.kind"/>
    <source attrs="rules,helpbm" type="imgfile" caption="Image Source" shbm="prop.source"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <readonly attrs="rules,helpbm" type="boolean" caption="Read Only" default="False" shbm="prop.readonly"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Middle" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </action>
  <object attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Object" reqprops="(classid),(data)" shbm="object">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="102"/>
      <height type="integer" caption="Height" default="102"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <classid attrs="rules,helpbm" type="string" shbm="prop.classid"/>
    <codebase attrs="rules,helpbm" type="href" shbm="prop.codebase"/>
    <data attrs="rules,helpbm" type="file" restr="*.*" shbm="prop.data"/>
    <mimetype attrs="rules,helpbm" type="string" shbm="prop.mimetype"/>
    <param attrs="rules,helpbm" usrdefprops="true" objprop="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" istemplate="true" objprop="true"/>
    </param>
    <params attrs="rules,helpbm" type="params" subpropname="param" shbm="prop.params"/>
    <embed attrs="rules,helpbm" type="propgroup" caption="Embed" shbm="prop.embed">
      <useembed type="boolean" default="False"/>
      <pluginspage type="string"/>
      <alt type="string"/>
    </embed>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <href attrs="rules,helpbm" type="hrefgroup" caption="Hyperlink" shbm="prop.href">
      <value type="href"/>
      <type type="sitypelist" default="{page}" options="{page},Servlet,ASP,PHP,CGI" rules="hid"/>
      <site type="sitelist" rules="hid"/>
      <target type="combo" default="Default" options="Default,New Window,Same Frame,Whole Page,Parent Frame"/>
    </href>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Top" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onload type="event" caption="OnLoad"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </object>
  <condpanel attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Condition Panel" shbm="condpanel">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <rollup attrs="rules,helpbm" type="boolean" caption="Roll-up" default="False" rules="hid" editable="false" shbm="prop.rollup"/>
    <unrolledheight attrs="rules,helpbm" type="integer" caption="Unrolled Height" default="40" rules="hid" editable="false" shbm="prop.unrolledheight"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="200"/>
      <height type="integer" caption="Height" default="40"/>
    </rect>
    <fixedwidth attrs="rules,helpbm" type="dropdown" caption="Fixed Width" default="Auto" options="Auto,True,False,None" cat="v" theme="true" shbm="prop.fixedwidth"/>
    <fixedheight attrs="rules,helpbm" type="dropdown" caption="Fixed Height" default="Auto" options="Auto,True,False,None" cat="v" theme="true" shbm="prop.fixedheight"/>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
      <nc type="dropdown" caption="No New Child" default="inherited" options="true,false,inherited"/>
      <add type="dropdown" caption="Allow Add Child" default="inherited" options="true,false,inherited"/>
    </restr>
    <genas attrs="rules,helpbm" type="dropdown" caption="Generate Conditions As" default="xsl:when" options="xsl:when,div" shbm="prop.genas"/>
    <divpos attrs="rules,helpbm" type="dropdown" caption="Div Position" default="Relative" options="None,Absolute,Relative" shbm="prop.divpos"/>
    <elements attrs="rules,helpbm" rules="hid"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <ctdefbc attrs="rules,helpbm" type="memo" caption="CT Definitions (Before Close)" subpropname="l" dlm="CRLF" shbm="prop.ctdefbc"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
    <handlepos attrs="rules,helpbm" type="dropdown" caption="Handle Position" default="None" options="None,TopLeft,TopRight,BottomLeft,BottomRight" shbm="prop.handlepos"/>
  </condpanel>
  <condition attrs="name,id,type,caption,rules,helpbm,basedon,joinnameof,seq" reqattrs="name" caption="Condition" shbm="condition">
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <genprecond attrs="rules,helpbm" type="string" caption="Generation Precondition" shbm="prop.genprecond"/>
    <test attrs="rules,helpbm" type="xsltest" caption="Display Precondition" shbm="prop.test"/>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <background attrs="rules,helpbm" type="propgroup" caption="Background" shbm="prop.background">
      <color type="color"/>
      <image type="imgfile"/>
      <repeat type="dropdown" default="Repeat" options="Repeat,Repeat-x,Repeat-y,No-repeat" rules="hid"/>
    </background>
    <border attrs="rules,helpbm" type="propgroup" caption="Border" shbm="prop.border">
      <width type="combo" default="0" options="0,1,2,3,4,5,6,7"/>
      <color type="color" default="silver"/>
    </border>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Top" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onclick type="event" caption="OnClick"/>
      <onbeforecreate type="event" caption="OnBeforeCreate"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <repeat attrs="rules,helpbm" type="propgroup" caption="Repeat" cat="f" hin="e" shbm="prop.repeat">
      <foreach type="datasource"/>
      <sort type="sort"/>
      <direction type="dropdown" default="Vertical" options="Vertical,Horizontal"/>
      <blockby type="combo" default="1" options="1,2,3,4,5,6,7,8,9"/>
    </repeat>
    <elements attrs="rules,helpbm" rules="hid"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <ctdefbc attrs="rules,helpbm" type="memo" caption="CT Definitions (Before Close)" subpropname="l" dlm="CRLF" shbm="prop.ctdefbc"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </condition>
  <form attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Form" defprop="href" shbm="form">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rollup attrs="rules,helpbm" type="boolean" caption="Roll-up" default="False" rules="hid" editable="false" shbm="prop.rollup"/>
    <unrolledheight attrs="rules,helpbm" type="integer" caption="Unrolled Height" default="60" rules="hid" editable="false" shbm="prop.unrolledheight"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="220"/>
      <height type="integer" caption="Height" default="60"/>
    </rect>
    <fixedwidth attrs="rules,helpbm" type="dropdown" caption="Fixed Width" default="Auto" options="Auto,True,False,None" cat="v" theme="true" shbm="prop.fixedwidth"/>
    <fixedheight attrs="rules,helpbm" type="dropdown" caption="Fixed Height" default="Auto" options="Auto,True,False,None" cat="v" theme="true" shbm="prop.fixedheight"/>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
      <nc type="dropdown" caption="No New Child" default="inherited" options="true,false,inherited"/>
      <add type="dropdown" caption="Allow Add Child" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <href attrs="rules,helpbm" type="hrefgroup" caption="Hyperlink" shbm="prop.href">
      <value type="href"/>
      <type type="sitypelist" default="{page}" options="{page},Servlet,ASP,PHP,CGI" rules="hid"/>
      <site type="sitelist" rules="hid"/>
      <target type="combo" default="Default" options="Default,New Window,Same Frame,Whole Page,Parent Frame"/>
    </href>
    <method attrs="rules,helpbm" type="dropdown" default="Get" options="Get,Post" shbm="prop.method"/>
    <enctype attrs="rules,helpbm" type="combo" caption="Encoding Type" default="application/x-www-form-urlencoded" options="application/x-www-form-urlencoded,multipart/form-data" shbm="prop.enctype"/>
    <charset attrs="rules,helpbm" type="string" default="ISO-8859-9" rules="hid" shbm="prop.charset"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <background attrs="rules,helpbm" type="propgroup" caption="Background" shbm="prop.background">
      <color type="color"/>
      <image type="imgfile"/>
      <repeat type="dropdown" default="Repeat" options="Repeat,Repeat-x,Repeat-y,No-repeat" rules="hid"/>
    </background>
    <border attrs="rules,helpbm" type="propgroup" caption="Border" shbm="prop.border">
      <width type="combo" default="0" options="0,1,2,3,4,5,6,7"/>
      <color type="color" default="silver"/>
    </border>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Top" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onclick type="event" caption="OnClick"/>
      <onbeforecreate type="event" caption="OnBeforeCreate"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
      <onreset type="event" caption="OnReset"/>
      <onsubmit type="event" caption="OnSubmit"/>
    </events>
    <repeat attrs="rules,helpbm" type="propgroup" caption="Repeat" cat="f" hin="e" shbm="prop.repeat">
      <foreach type="datasource"/>
      <sort type="sort"/>
      <direction type="dropdown" default="Vertical" options="Vertical,Horizontal"/>
      <blockby type="combo" default="1" options="1,2,3,4,5,6,7,8,9"/>
      <xslparms type="repeatparms"/>
    </repeat>
    <elements attrs="rules,helpbm" rules="hid"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <ctdefbc attrs="rules,helpbm" type="memo" caption="CT Definitions (Before Close)" subpropname="l" dlm="CRLF" shbm="prop.ctdefbc"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
    <handlepos attrs="rules,helpbm" type="dropdown" caption="Handle Position" default="None" options="None,TopLeft,TopRight,BottomLeft,BottomRight" shbm="prop.handlepos"/>
  </form>
  <editbox attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Edit Box" shbm="editbox">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="120"/>
      <height type="integer" caption="Height" default="26"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" shbm="prop.value"/>
    <format attrs="rules,helpbm" type="numberformat" caption="Value Format" shbm="prop.format"/>
    <kind attrs="rules,helpbm" type="combo" caption="Type" default="Normal" options="Normal,Password,Hidden" shbm="prop.kind"/>
    <align attrs="rules,helpbm" type="dropdown" default="Left" options="Left,Right,Center" shbm="prop.align"/>
    <maxlength attrs="rules,helpbm" type="integer" caption="Maximum Length" default="-1" shbm="prop.maxlength"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <readonly attrs="rules,helpbm" type="boolean" caption="Read Only" default="False" shbm="prop.readonly"/>
    <accesskey attrs="rules,helpbm" type="string" caption="Access Key" cat="f" shbm="prop.accesskey"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Middle" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onchange type="event" caption="OnChange"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
      <onselect type="event" caption="OnSelect"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </editbox>
  <editarea attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Edit Area" shbm="editarea">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="120"/>
      <height type="integer" caption="Height" default="120"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="memoex" shbm="prop.value"/>
    <align attrs="rules,helpbm" type="dropdown" default="Left" options="Left,Right,Center" shbm="prop.align"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <readonly attrs="rules,helpbm" type="boolean" caption="Read Only" default="False" shbm="prop.readonly"/>
    <accesskey attrs="rules,helpbm" type="string" caption="Access Key" cat="f" shbm="prop.accesskey"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Top" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onchange type="event" caption="OnChange"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
      <onselect type="event" caption="OnSelect"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </editarea>
  <button attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Button" defprop="value" shbm="button">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="75"/>
      <height type="integer" caption="Height" default="26"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" default="Submit" shbm="prop.value"/>
    <htmlvalue attrs="rules,helpbm" type="xslcode" shbm="prop.htmlvalue"/>
    <href attrs="rules,helpbm" type="hrefgroup" caption="Hyperlink" shbm="prop.href">
      <value type="href"/>
      <type type="sitypelist" default="{page}" options="{page},Servlet,ASP,PHP,CGI" rules="hid"/>
      <site type="sitelist" rules="hid"/>
      <accesskey type="string"/>
    </href>
    <kind attrs="rules,helpbm" type="dropdown" caption="Type" default="Submit" options="Submit,Reset,Button" shbm="prop.kind"/>
    <atype attrs="rules,helpbm" type="string" caption="Action Type" rules="hid" shbm="prop.atype"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <readonly attrs="rules,helpbm" type="boolean" caption="Read Only" default="False" shbm="prop.readonly"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Middle" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </button>
  <checkbox attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Check Box" shbm="checkbox">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="20"/>
      <height type="integer" caption="Height" default="26"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" default="checked" shbm="prop.value"/>
    <checked attrs="rules,helpbm" type="boolean" default="False" shbm="prop.checked"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <readonly attrs="rules,helpbm" type="boolean" caption="Read Only" default="False" rules="hid" shbm="prop.readonly"/>
    <accesskey attrs="rules,helpbm" type="string" caption="Access Key" cat="f" shbm="prop.accesskey"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Middle" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onchange type="event" caption="OnChange"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
      <onselect type="event" caption="OnSelect"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </checkbox>
  <radiobutton attrs="name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Radio Button" shbm="radiobutton">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="20"/>
      <height type="integer" caption="Height" default="26"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" default="ON" shbm="prop.value"/>
    <checked attrs="rules,helpbm" type="boolean" default="False" shbm="prop.checked"/>
    <groupname attrs="rules,helpbm" type="string" rules="hid" shbm="prop.groupname"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <readonly attrs="rules,helpbm" type="boolean" caption="Read Only" default="False" rules="hid" shbm="prop.readonly"/>
    <accesskey attrs="rules,helpbm" type="string" caption="Access Key" cat="f" shbm="prop.accesskey"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Middle" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onchange type="event" caption="OnChange"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
      <onselect type="event" caption="OnSelect"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </radiobutton>
  <combobox attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Combo Box" default="False" defprop="options" shbm="combobox">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="120"/>
      <height type="integer" caption="Height" default="26"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <options attrs="rules,helpbm" type="options" subpropname="o" dlm=";" shbm="prop.options"/>
    <bind attrs="rules,helpbm" type="xslselect" caption="Bind Options To" shbm="prop.bind"/>
    <value attrs="rules,helpbm" type="string" shbm="prop.value"/>
    <align attrs="rules,helpbm" type="dropdown" default="Left" options="Left,Right,Center" shbm="prop.align"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <accesskey attrs="rules,helpbm" type="string" caption="Access Key" cat="f" shbm="prop.accesskey"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Middle" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onchange type="event" caption="OnChange"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </combobox>
  <listbox attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="List Box" default="False" defprop="options" shbm="listbox">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="120"/>
      <height type="integer" caption="Height" default="120"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <options attrs="rules,helpbm" type="options" subpropname="o" dlm=";" shbm="prop.options"/>
    <bind attrs="rules,helpbm" type="xslselect" caption="Bind Options To" shbm="prop.bind"/>
    <value attrs="rules,helpbm" type="string" shbm="prop.value"/>
    <multiple attrs="rules,helpbm" type="boolean" caption="Multiple Selection" default="False" shbm="prop.multiple"/>
    <align attrs="rules,helpbm" type="dropdown" default="Left" options="Left,Right,Center" shbm="prop.align"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <accesskey attrs="rules,helpbm" type="string" caption="Access Key" cat="f" shbm="prop.accesskey"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Middle" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onchange type="event" caption="OnChange"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </listbox>
  <filebox attrs="anchors,name,elmtype,partype,id,caption,rules,basedon,joinnameof,htmlname,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="File Box" shbm="filebox">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="250"/>
      <height type="integer" caption="Height" default="26"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" rules="hid" shbm="prop.value"/>
    <format attrs="rules,helpbm" type="numberformat" caption="Value Format" rules="hid" shbm="prop.format"/>
    <kind attrs="rules,helpbm" type="string" caption="File" rules="hid" shbm="prop.kind"/>
    <align attrs="rules,helpbm" type="dropdown" default="Left" options="Left,Right,Center" shbm="prop.align"/>
    <disabled attrs="rules,helpbm" type="boolean" caption="Disabled" default="False" shbm="prop.disabled"/>
    <readonly attrs="rules,helpbm" type="boolean" caption="Read Only" default="False" shbm="prop.readonly"/>
    <accesskey attrs="rules,helpbm" type="string" caption="Access Key" cat="f" shbm="prop.accesskey"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <class attrs="rules,helpbm" type="string" caption="Class" cat="v" shbm="prop.class"/>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Middle" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onblur type="event" caption="OnBlur"/>
      <onchange type="event" caption="OnChange"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
      <onselect type="event" caption="OnSelect"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </filebox>
  <script attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Script" rules="ns" defprop="embscript" shbm="script">
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="20" rules="hid"/>
      <height type="integer" caption="Height" default="20" rules="hid"/>
    </rect>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <colorsign attrs="rules,helpbm" type="boolean" default="False" shbm="prop.colorsign"/>
    <type attrs="rules,helpbm" type="dropdown" default="External" options="External,Embedded" rules="hid" shbm="prop.type"/>
    <source attrs="rules,helpbm" type="file" caption="External Script" restr="*.js" shbm="prop.source"/>
    <embscript attrs="rules,helpbm" type="embscript" caption="Embedded Script" shbm="prop.embscript"/>
    <seq attrs="rules,helpbm" type="integer" caption="Sequence" default="0" range="0,1000" shbm="prop.seq"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
  </script>
  <xsltemplate attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Script" rules="ns" defprop="embtemplate" shbm="xsltemplate">
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="20" rules="hid"/>
      <height type="integer" caption="Height" default="20" rules="hid"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <colorsign attrs="rules,helpbm" type="boolean" default="False" shbm="prop.colorsign"/>
    <type attrs="rules,helpbm" type="dropdown" default="External" options="External,Embedded" rules="hid" shbm="prop.type"/>
    <contpage attrs="rules,helpbm" type="pagelist" caption="Template Container Page" shbm="prop.contpage"/>
    <source attrs="rules,helpbm" type="file" caption="Template Container StyleSheet" restr="XSL Files (*.xsl)|*.xsl|All Files (*.*)|*.*" shbm="prop.source"/>
    <embtemplate attrs="rules,helpbm" type="xslcode" caption="Embedded Template" shbm="prop.embtemplate"/>
    <calldef attrs="rules,helpbm" type="xslcode" caption="Call Definition" shbm="prop.calldef"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </xsltemplate>
  <html attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="HTML" defprop="value" shbm="html">
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="80"/>
      <height type="integer" caption="Height" default="80"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="xslcode" shbm="prop.value"/>
    <multiline attrs="rules,helpbm" type="boolean" default="true" rules="hid" shbm="prop.multiline"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" rules="hid" editable="false" theme="true" shbm="prop.font">
      <inherit type="boolean" default="False"/>
      <family type="fontfamily" default="Courier New"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" rules="hid" editable="false" theme="true" shbm="prop.bgcolor"/>
    <border attrs="rules,helpbm" type="propgroup" caption="Border" rules="hid" shbm="prop.border">
      <width type="combo" default="0" options="0,1,2,3,4,5,6,7"/>
      <color type="color" default="silver"/>
    </border>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Top" options="Top,Middle,Bottom"/>
    </onslip>
    <designprops attrs="rules,helpbm" type="propgroup" rules="hid" shbm="prop.designprops">
      <bgcolor type="color"/>
      <border type="propgroup">
        <width type="combo" default="0" options="0,1,2,3,4,5,6,7"/>
        <color type="color" default="silver"/>
      </border>
      <image type="designimage"/>
      <stretch type="boolean" default="false"/>
      <tile type="boolean" default="false"/>
      <displayimage type="boolean" default="true"/>
      <usedefault type="boolean" default="true"/>
    </designprops>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </html>
  <css attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Css" rules="ns" defprop="embcss" shbm="css">
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="20" rules="hid"/>
      <height type="integer" caption="Height" default="20" rules="hid"/>
    </rect>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <colorsign attrs="rules,helpbm" type="boolean" default="False" shbm="prop.colorsign"/>
    <type attrs="rules,helpbm" type="dropdown" default="External" options="External,Embedded" rules="hid" shbm="prop.type"/>
    <source attrs="rules,helpbm" type="file" caption="External Css" restr="*.css" shbm="prop.source"/>
    <embcss attrs="rules,helpbm" type="csscode" caption="Embedded Css" shbm="prop.embcss"/>
    <seq attrs="rules,helpbm" type="integer" caption="Sequence" default="0" range="0,1000" shbm="prop.seq"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </css>
  <grtext attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Graphic Text" shbm="grtext">
    <dispif attrs="rules,helpbm" type="xsltest" caption="Display If" cat="f" hin="e" shbm="prop.dispif"/>
    <htmlname attrs="rules,helpbm" type="string" caption="Html Name" cat="f" shbm="prop.htmlname"/>
    <var attrs="name,rules,helpbm" reqattrs="name" type="genvar" rules="hid" editable="false" namefrom="name" shbm="prop.var"/>
    <htmlid attrs="rules,helpbm" type="string" caption="Html ID" cat="f" shbm="prop.htmlid"/>
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="60"/>
      <height type="integer" caption="Height" default="20"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ll type="boolean" caption="Lock Left" default="false" rules="hid"/>
      <lt type="boolean" caption="Lock Top" default="false" rules="hid"/>
      <lh type="boolean" caption="Lock Height" default="false" rules="hid"/>
      <lw type="boolean" caption="Lock Width" default="false" rules="hid"/>
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <fixed attrs="rules,helpbm" type="boolean" default="True" rules="hid" shbm="prop.fixed"/>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" default="Text Value" shbm="prop.value"/>
    <multiline attrs="rules,helpbm" type="boolean" default="True" rules="hid" shbm="prop.multiline"/>
    <autosize attrs="rules,helpbm" type="boolean" default="False" rules="hid" shbm="prop.autosize"/>
    <bgcolor attrs="rules,helpbm" type="color" caption="Background Color" cat="v" theme="true" shbm="prop.bgcolor"/>
    <usedefpic attrs="rules,helpbm" type="boolean" caption="Use Default Picture" default="True" shbm="prop.usedefpic"/>
    <source attrs="rules,helpbm" type="imgfile" shbm="prop.source"/>
    <alt attrs="rules,helpbm" type="string" shbm="prop.alt"/>
    <slices attrs="rules,helpbm" type="propgroup" shbm="prop.slices">
      <left type="integer" default="5"/>
      <right type="integer" default="5"/>
      <top type="integer" default="5"/>
      <bottom type="integer" default="5"/>
    </slices>
    <grayout attrs="rules,helpbm" type="boolean" default="False" shbm="prop.grayout"/>
    <transparent attrs="rules,helpbm" type="boolean" default="True" shbm="prop.transparent"/>
    <innerimage attrs="rules,helpbm" type="propgroup" shbm="prop.innerimage">
      <left type="integer" default="5"/>
      <top type="integer" default="5"/>
      <source type="imgfile"/>
      <transparent type="boolean" default="True"/>
    </innerimage>
    <href attrs="rules,helpbm" type="hrefgroup" caption="Hyperlink" shbm="prop.href">
      <value type="href"/>
      <type type="sitypelist" default="{page}" options="{page},Servlet,ASP,PHP,CGI" rules="hid"/>
      <site type="sitelist" rules="hid"/>
      <target type="combo" default="Default" options="Default,New Window,Same Frame,Whole Page,Parent Frame"/>
      <accesskey type="string"/>
    </href>
    <atype attrs="rules,helpbm" type="dropdown" caption="Action Type" default="Use Href" options="Use Href,Submit Form,Reset Form" shbm="prop.atype"/>
    <align attrs="rules,helpbm" type="dropdown" caption="Text Alignment" default="Center" options="Left,Right,Center" shbm="prop.align"/>
    <valign attrs="rules,helpbm" type="dropdown" caption="Text Vert. Alignment" default="Middle" options="Top,Middle,Bottom" shbm="prop.valign"/>
    <tabindex attrs="rules,helpbm" type="string" caption="Tab Index" default="0" cat="f" shbm="prop.tabindex"/>
    <title attrs="rules,helpbm" type="string" caption="Title" cat="f" shbm="prop.title"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <onslip attrs="rules,helpbm" type="propgroup" caption="Alignment" cat="v" theme="true" shbm="prop.onslip">
      <align type="dropdown" caption="Horizontal" default="Left" options="Left,Right,Center"/>
      <valign type="dropdown" caption="Vertical" default="Top" options="Top,Middle,Bottom"/>
    </onslip>
    <events attrs="rules,helpbm" type="propgroup" caption="Events" cat="e" shbm="prop.events">
      <onabort type="event" caption="OnAbort"/>
      <onblur type="event" caption="OnBlur"/>
      <onclick type="event" caption="OnClick"/>
      <oncreate type="event" caption="OnCreate"/>
      <ondblclick type="event" caption="OnDoubleClick"/>
      <onfocus type="event" caption="OnFocus"/>
      <onkeydown type="event" caption="OnKeyDown"/>
      <onkeypress type="event" caption="OnKeyPress"/>
      <onkeyup type="event" caption="OnKeyUp"/>
      <onload type="event" caption="OnLoad"/>
      <onmousedown type="event" caption="OnMouseDown"/>
      <onmousemove type="event" caption="OnMouseMove"/>
      <onmouseout type="event" caption="OnMouseOut"/>
      <onmouseover type="event" caption="OnMouseOver"/>
      <onmouseup type="event" caption="OnMouseUp"/>
    </events>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <xslcode attrs="rules,helpbm" type="xslcode" caption="XSL" cat="f" hin="e" jumpstart="xslcode-start" jumpend="xslcode-end" ctxmenu="XSL Code" shbm="prop.xslcode"/>
    <htmlcode attrs="rules,helpbm" type="htmlcode" caption="HTML" cat="f" hin="a,w" ctxmenu="HTML Code" shbm="prop.htmlcode"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <reqscript attrs="rules,helpbm" type="file" caption="Required Script" rules="hid" restr="*.js" shbm="prop.reqscript"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </grtext>
  <confelm attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Icon Text" shbm="confelm">
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" theme="true" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="100"/>
      <height type="integer" caption="Height" default="18" rules="ro"/>
    </rect>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,left,right,top,bottom,client" shbm="prop.dock"/>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <value attrs="rules,helpbm" type="string" default="Text Value" shbm="prop.value"/>
    <multiline attrs="rules,helpbm" type="boolean" default="False" rules="hid" shbm="prop.multiline"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="2" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000000"/>
    </font>
    <source attrs="rules,helpbm" type="imgfile" shbm="prop.source"/>
    <slices attrs="rules,helpbm" type="propgroup" rules="hid" shbm="prop.slices">
      <left type="integer" default="20"/>
    </slices>
    <transparent attrs="rules,helpbm" type="boolean" default="True" rules="hid" shbm="prop.transparent"/>
    <align attrs="rules,helpbm" type="dropdown" default="Left" options="Left,Right,Center" rules="hid" shbm="prop.align"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </confelm>
  <dummy attrs="anchors,name,elmtype,partype,id,caption,rules,helpbm,basedon,joinnameof,defaultprop,ntp,uniquein,fixedname" reqattrs="name" caption="Dummy" rules="ns" defprop="value" shbm="dummy">
    <rect attrs="rules,helpbm" type="rect" caption="Rectangle" cat="v" shbm="prop.rect">
      <left type="integer" caption="Left"/>
      <top type="integer" caption="Top"/>
      <width type="integer" caption="Width" default="19"/>
      <height type="integer" caption="Height" default="19"/>
    </rect>
    <reqitems attrs="rules,helpbm" type="propgroup" rules="hid" editable="ineditor" shbm="prop.reqitems">
      <item attrs="name,source-prefix,target-prefix,item-type,precond" reqattrs="name" type="file" rules="hid" editable="ineditor" istemplate="true"/>
    </reqitems>
    <prop attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="name,type" istemplate="true" usrdefprops="true" static="true">
      <x-x attrs="name,type,caption,rules,helpbm,options,restr,theme,cat,valuetype,ctxmenu,sample" reqattrs="type" istemplate="true"/>
    </prop>
    <dock attrs="rules,helpbm" type="dropdown" caption="Dock" default="none" options="none,top,bottom" shbm="prop.dock"/>
    <anchors attrs="rules,helpbm" type="anchor" caption="Anchors" shbm="prop.anchors">
      <left type="boolean" default="true"/>
      <top type="boolean" default="true"/>
      <right attrs="rules,distance" type="boolean" default="false"/>
      <bottom attrs="rules,distance" type="boolean" default="false"/>
    </anchors>
    <value attrs="rules,helpbm" type="xslcode" shbm="prop.value"/>
    <multiline attrs="rules,helpbm" type="boolean" default="False" shbm="prop.multiline"/>
    <font attrs="rules,helpbm" type="font" caption="Font" cat="v" theme="true" shbm="prop.font">
      <inherit type="boolean" default="True"/>
      <family type="fontfamily" default="Verdana"/>
      <size type="dropdown" default="1" options="1,2,3,4,5,6,7"/>
      <style type="dropdown" default="Normal" options="Normal,Italic,Oblique"/>
      <weight type="dropdown" default="Normal" options="Normal,Bold"/>
      <decoration type="dropdown" default="None" options="None,Underline,Overline,Line-through,Blink"/>
      <transform type="dropdown" default="None" options="None,Capitalize,Uppercase,Lowercase" rules="hid"/>
      <color type="color" default="#000001"/>
    </font>
    <restr attrs="helpbm" type="propgroup" caption="Usage Restrictions" rules="hid" shbm="prop.restr">
      <ns type="dropdown" caption="No Select" default="inherited" options="true,false,inherited"/>
      <nd type="dropdown" caption="No Delete" default="inherited" options="true,false,inherited"/>
      <ro type="dropdown" caption="Readonly" default="inherited" options="true,false,inherited"/>
    </restr>
    <source attrs="rules,helpbm" type="imgfile" shbm="prop.source"/>
    <slices attrs="rules,helpbm" type="propgroup" rules="hid" shbm="prop.slices">
      <left type="integer" default="20"/>
    </slices>
    <transparent attrs="rules,helpbm" type="boolean" default="True" rules="hid" shbm="prop.transparent"/>
    <align attrs="rules,helpbm" type="dropdown" default="Left" options="Left,Right,Center" rules="hid" shbm="prop.align"/>
    <ctdef attrs="rules,helpbm" type="memo" caption="CT Definitions" subpropname="l" dlm="CRLF" shbm="prop.ctdef"/>
    <note attrs="rules,helpbm" type="note" caption="Note" static="true" subpropname="l" dlm="CRLF" ctxmenu="Design Notes" shbm="prop.note"/>
  </dummy>
</XML-ELEMENT>)omxml";

// The delimiter omxml is needed for these literals as a group: a plain raw string would end at the
// first bracket followed by a quote, and the element document has one in
// reqprops="(classid),(data)". The text begins directly after the opening bracket, so no blank
// line comes between the declaration added later and the root tag. The two blocks inside XML
// comments are part of the string and go to the loader with the rest. They define nothing unless
// the comment marks are taken out.
constexpr std::string_view kComponentDocument = R"omxml(<XML-QXCOMP>
  <component attrs="name,id,caption,company,vers,modate">
    <prop attrs="name,type,caption,value,rules,helpbm,options,default,restr" reqattrs="name" type="string" recursive="true"/>
    <server-item-types>
      <type attrs="name,caption,defloc" reqattrs="name"/>
    </server-item-types>
    <elements>
      <element attrs="name,caption,single-inst" reqattrs="name"/>
    </elements>
    <!--
    <check-points>
      <check-point/>
    </check-points>
    -->
    <!--
    <site>
      <server-items>
        <item/>
      </server-items>
    </site>
    -->
    <dataSources>
      <dataSource attrs="name" reqattrs="name"/>
    </dataSources>
    <iconfile attrs="rules" caption="Icon File" rules="hid"/>
    <helpfile attrs="rules,helpbm" caption="Help File" rules="hid"/>
    <helpbm attrs="rules" rules="hid"/>
    <deploy>
      <file attrs="name,subst-vars,source,target,type" reqattrs="name"/>
    </deploy>
  </component>
</XML-QXCOMP>)omxml";

// Has a root and no definitions. It still goes through the same steps as the others, so the loader
// receives a well-formed document and not an empty text.
constexpr std::string_view kDataSourceDocument = R"omxml(<XML-DATASRC>
</XML-DATASRC>)omxml";

// Describes a project in two halves: the properties groups with captions, types and defaults, and
// the deployment configurations, whose entries are mostly bare names. The page defaults repeat the
// numbers of the page's own rectangle in the element document: width 1024 with range 5,2500 and
// height 1600 with range 5,32000. Nothing in the code ties the two places together, so a change to
// one has to be made in the other by hand. The name service-extension occurs both in the attribute
// list of deployment-config and as a child of it.
constexpr std::string_view kProjectDocument = R"omxml(<XML-PROJECT>
  <project attrs="id,modate,template" template="">
    <properties attrs="name">
      <projectprops attrs="rules,helpbm" type="propgroup" caption="Project">
        <builddir attrs="rules,helpbm" type="path" caption="Build Directory" rules="hid" hin="a" simple="true"/>
        <library attrs="rules,helpbm" type="xpath" caption="Library" simple="true"/>
        <ctdef attrs="rules,helpbm" type="xfile" caption="Project CT Definitions File" restr="*.ctd" simple="true"/>
        <tomcat attrs="rules,helpbm" type="xpath" caption="Tomcat Home Directory" rules="hid" simple="true"/>
        <j2sdk attrs="rules,helpbm" type="xpath" caption="J2SDK Home Directory" rules="hid" simple="true"/>
        <fingerprint attrs="rules,helpbm" type="string" caption="SCM Fingerprint" simple="true"/>
        <randomParameters attrs="rules,helpbm" type="dropdown" caption="_rand Parameters For Links" options="1. Auto Generate,2. Do Not Auto Generate,3. Eliminate All" simple="true"/>
        <wizardProject attrs="rules,helpbm" type="boolean" caption="Wizard Project" default="false" simple="true"/>
        <enableSubSessions attrs="rules,helpbm" type="boolean" caption="Enable Sub-Session Support" default="false" simple="true"/>
      </projectprops>
      <pagedefaults attrs="rules,helpbm" type="propgroup" caption="Page Defaults">
        <language attrs="rules,helpbm" type="language" caption="Language" default=""/>
        <charset attrs="rules,helpbm" type="charset" caption="Character set" default=""/>
        <width attrs="rules,helpbm" type="integer" caption="Width" default="1024" range="5,2500"/>
        <height attrs="rules,helpbm" type="integer" caption="Height" default="1600" range="5,32000"/>
      </pagedefaults>
      <pagedesign attrs="rules,helpbm" type="propgroup" caption="Page Design Area">
        <resmarkcolor attrs="rules,helpbm" type="color" caption="Resolution markers color" default="silver"/>
        <gridwidth attrs="rules,helpbm" type="integer" caption="Grid width" default="10" range="2,40"/>
        <gridheight attrs="rules,helpbm" type="integer" caption="Grid height" default="13" range="2,40"/>
        <snaptogrid attrs="rules,helpbm" type="boolean" caption="Snap to grid" default="True"/>
        <gridcolor attrs="rules,helpbm" type="color" caption="Grid color" default="silver"/>
        <showgrid attrs="rules,helpbm" type="boolean" caption="Show grid" default="False"/>
        <showresmarks attrs="rules,helpbm" type="boolean" caption="Show resolution markers" default="False"/>
      </pagedesign>
    </properties>
    <deployment-config attrs="name,caption,active,generate,service-extension,build-dir,enable-java-debug,host-path,modate" reqattrs="name">
      <build-parameters>
        <parameter attrs="name,modate,bptype" reqattrs="name"/>
      </build-parameters>
      <service-extension/>
      <webapp attrs="name,caption,modate" reqattrs="name">
        <dont-warn-siteoverlap/>
        <publish-type/>
        <ftp-address/>
        <ftp-port/>
        <ftp-user/>
        <ftp-password/>
        <ftp-remember-password/>
        <ftp-use-proxy/>
        <ftp-proxy/>
        <ftp-proxy-port/>
        <ftp-proxy-type/>
        <ftp-login-proxy/>
        <ftp-proxy-user/>
        <ftp-proxy-password/>
        <PASV-mode/>
        <ftp-publish-dir/>
        <local-publish-dir/>
        <CD-print-dir/>
        <publish-qxexec/>
        <package-option/>
        <jre-dir/>
        <j2sdk-dir/>
        <package-publish-port/>
        <generate-war-file/>
        <war-file-name/>
        <java-heap-size/>
      </webapp>
      <mappings>
        <site attrs="name" reqattrs="name"/>
      </mappings>
    </deployment-config>
  </project>
</XML-PROJECT>)omxml";

// Pages and folders can be nested, and the document says so by marking the outer definition
// recursive and giving it a child of the same name. The inner page repeats the outer page's
// attribute list, and the inner folder repeats the outer folder's, but the inner ones have no
// children of their own. An attribute added to one level therefore has to be added to the other as
// well to keep the two alike.
constexpr std::string_view kSiteDocument = R"omxml(<XML-SITE>
  <site attrs="name,caption,default,modate,genprecond" reqattrs="name">
    <template attrs="state,alternates"/>
    <page attrs="name,id,lookup,confpage,ajaxsourcepage,generate,alternates,genprecond,state" reqattrs="name" recursive="true">
      <page attrs="name,id,lookup,confpage,ajaxsourcepage,generate,alternates,genprecond,state" reqattrs="name"/>
      <item attrs="name,type" reqattrs="name"/>
    </page>
    <folder attrs="name,genprecond" reqattrs="name" recursive="true">
      <folder attrs="name,genprecond" reqattrs="name"/>
      <item attrs="name,type" reqattrs="name"/>
    </folder>
    <item attrs="name,type" reqattrs="name"/>
  </site>
</XML-SITE>)omxml";
// clang-format on

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="iso-8859-1"?>)";

// Maps a document to its literal. The views point into string literals, which exist for the whole
// run, so callers may keep them without copying. The lines are separated by single line feeds and
// have neither the XML declaration nor a final line break. BuiltinDefinitionText adds both.
std::string_view DocumentLines(TDefinitionDocument doc) {
  switch (doc) {
    // The element document has one tag below the root for each element type, and that tag's name
    // is what MakeBaseDefinition looks up. A new type that is to be loaded as a base element needs
    // a definition there, an entry in kBaseElementTypes, the new count in the assertion below that
    // list, and a name that ElementKindFromName knows.
    case TDefinitionDocument::Element: return kElementDocument;
    case TDefinitionDocument::Component: return kComponentDocument;
    case TDefinitionDocument::DataSource: return kDataSourceDocument;
    case TDefinitionDocument::Project: return kProjectDocument;
    case TDefinitionDocument::Site: return kSiteDocument;
  }
  // Reached only for a value that none of the cases names. The empty view is harmless to the
  // caller's loop: BuiltinDefinitionText then returns a text with nothing but the declaration
  // line. There is no default case, so a compiler that checks switches over enumerations can point
  // out a document added to the enumeration but not here.
  return {};
}

// The texts exist only while the models are loaded from them.
std::array<std::string, kDefinitionDocumentCount>& DocumentTexts() {
  // Made on first use, which avoids a dependency on the order in which static objects of different
  // source files are set up. A slot is found by the integer value of its document, so
  // kDefinitionDocumentCount has to be larger than the highest of those values.
  static std::array<std::string, kDefinitionDocumentCount> texts;
  return texts;
}

// The order here is the order in which LoadElementTypeDefinitions builds and caches the elements.
// Each name must occur as a tag directly below the root of the element document, because a name
// without a definition halts the load. The reverse is not required: confelm has a definition in
// the document but no entry here, so no base element is made for it.
constexpr const char* kBaseElementTypes[] = {
    "page",   "panel",       "form",        "condpanel", "condition", "text",     "editbox",  "filebox",
    "script", "dummy",       "xsltemplate", "css",       "html",      "image",    "grtext",   "action",
    "button", "radiobutton", "checkbox",    "listbox",   "combobox",  "editarea", "richtext", "object"};
// Makes adding or removing a name a deliberate act, since the build fails until the number is
// changed too. It compares the count alone, so a misspelt name passes here and shows up when the
// definitions are loaded.
static_assert(std::size(kBaseElementTypes) == 24);

// One property per child definition, with the definition's default as value.
void AddDefinedProperties(TProperty* owner, const TOMDef* def) {
  // Copies the shape of the definition tree below the owner, in document order. No child is
  // filtered out, so hidden entries and those marked istemplate become properties as well. For the
  // page, the child rect becomes a property with two sub-properties, width with the value 1024 and
  // height with 1600. A definition without children leaves the owner as it is.
  for (int i = 0; i < def->GetChildCount(); ++i) {
    TOMDef* child = def->GetChild(i);
    // The kind of property comes from the type attribute, for example "integer" or "dropdown",
    // trimmed before the lookup so that blanks around the name do not matter. Some definitions,
    // such as elements, have no type attribute and go through the same lookup. The result is
    // stored in one byte, so the kinds have to stay within 0 to 255.
    TProperty* p = owner->SubProperties().AddProperty(
        child->GetName(), static_cast<std::uint8_t>(PropertyTypeFromName(Trim(child->GetAttribute("type")))));
    // The property is linked to its definition before it gets a value and attributes, so the steps
    // below work on a property that already knows where it comes from. The link is a plain pointer
    // into the definition tree, not a copy of the definition.
    p->SetDefinition(child);
    // The value starts as the definition's default, such as "Verdana" for the font family of a
    // text element. In this way a base element holds a full set of starting values and not just
    // names.
    p->SetValue(child->GetDefault());
    // Done for each property as well as for the element itself in MakeBaseDefinition, so both
    // levels get their attribute defaults from their own definitions by the same rule.
    TObjectModel::ApplyDefaultAttributes(p, child);
    // Goes down one level with the new property as owner. The depth is that of the document, which
    // is small: the html element reaches three levels with designprops, border and width. The
    // recursion ends where a definition has no children.
    AddDefinedProperties(p, child);
  }
}

// Builds one complete base element from its definition and hands the ownership to the caller. The
// steps run from the outside in: find the definition, make the element, link the two, set the
// element's own attributes, then fill in its properties.
NodePtr<TBaseElement> MakeBaseDefinition(const std::string& type) {
  // The leading dot makes a path below the root, so "page" is looked up as ".page". Missing
  // definitions as a whole and a missing single type both end as a null pointer here, and the next
  // line treats them alike.
  TOMDef* def = ElementDefinitions() ? ElementDefinitions()->FindDefinition("." + type) : nullptr;
  // The code below uses def without another test, so it relies on this call not returning. The
  // message names a file such as "\cpn\page.qxel", although the definitions come from the texts in
  // the program.
  if (!def) HaltWithMessage(Format("Element \"\\cpn\\%s.qxel\" can not be found in base definitions.", type));
  // The type is passed twice in different forms: as the name, and as the kind that
  // ElementKindFromName finds for it. A name in the list therefore has to be known to that
  // function as well as to the element document.
  NodePtr<TBaseElement> element = NewOMElement(type, ElementKindFromName(type));
  // Set before the attributes and properties are filled in, in the same order as for the
  // properties in AddDefinedProperties.
  element->SetDefinition(def);
  TObjectModel::ApplyDefaultAttributes(element.get(), def);
  // The element itself acts as the owner at the top level, so the definition's direct children
  // become its properties and their children the sub-properties.
  AddDefinedProperties(element.get(), def);
  // The file name has to be set here because LoadElementTypeDefinitions uses it as the key in the
  // definition cache. It is derived from the element's own type and not from the parameter.
  element->SetFileName(StandardDefinitionFile(element->GetElementType()));
  element->Pin();
  return element;
}

}  // namespace

// Gives a view of the static list without copying it. The view stays valid for the whole run, and
// its order is the order of loading.
std::span<const char* const> BaseElementTypes() {
  return kBaseElementTypes;
}

// Rebuilds the definition cache from nothing with one element for each listed type. The element
// definitions have to be loaded before this call, because MakeBaseDefinition halts when it cannot
// find a type.
void LoadElementTypeDefinitions() {
  // Allows the function to be called again: a cache from an earlier load is freed first, so the
  // new one does not take over old entries.
  if (LibCash()) FreeDefinitionCache();
  TLibCash& cache = CreateDefinitionCache();
  // Holds the loading flag up for the time of the loop. As the flag is lowered in a destructor, it
  // also goes down when a halt or another exception leaves the function, which a plain call after
  // the loop would miss.
  struct Loading {
    Loading() { SetLoadingBaseDefinitions(true); }
    ~Loading() { SetLoadingBaseDefinitions(false); }
  } loading;
  // The first type that fails ends the loop, because both handlers below leave by way of a halt.
  // The types after it are then not tried.
  for (const char* type : kBaseElementTypes) {
    try {
      // The smart pointer owns the element until the cache has taken it, so an exception between
      // here and the release does not leak it.
      NodePtr<TBaseElement> element = MakeBaseDefinition(type);
      // The key is the file name that MakeBaseDefinition gave the element, copied into a string of
      // its own so that it does not depend on the element.
      const std::string key = element->GetFileName();
      // The raw pointer goes into the cache first and ownership is given up afterwards. In the
      // opposite order, an exception from Add would leave an element that nobody owns. Without the
      // release, the smart pointer would delete the element at the end of this pass while the
      // cache still points to it.
      cache.Add(key, element.get());
      (void)element.release();
    } catch (const EHaltRequested&) {
      // Handlers are tried in order, so this one has to stand before the general one. It lets a
      // halt that has already been requested, such as the one for a missing definition, go on with
      // its own message and keeps it from being replaced by the less exact message below.
      throw;
    } catch (const std::exception&) {
      // Turns other failures into a halt that names the element type, since the text of the
      // original exception need not say which type was being built. That original text is not
      // passed on.
      HaltWithMessage(Format("Element \"\\cpn\\%s.qxel\" can not be initialized.", type));
    }
  }
}

// Returns a document as it would stand in a file: the declaration first, then the lines, each
// ended by a carriage return and a line feed. The two-line data source document shows the effect:
// 43 + 2 characters for the declaration, 13 + 2 for the opening tag and 14 + 2 for the closing one
// make 76 in all.
std::string BuiltinDefinitionText(TDefinitionDocument doc) {
  const std::string_view lines = DocumentLines(doc);
  std::string text;
  // Reserves enough to avoid repeated growing while the lines are appended. Each break grows by
  // one character, so the twentieth part covers the extra characters as long as lines average at
  // least 20 characters, and the 64 cover the 45 of the declaration line with some to spare. For
  // 10000 characters this gives 10000 + 500 + 64 = 10564. It is an estimate: if it falls short,
  // the string grows by itself and the result is the same.
  text.reserve(lines.size() + lines.size() / 20 + 64);
  // The declaration promises ISO-8859-1, so the literals should keep to plain ASCII. A character
  // outside it, stored as UTF-8 in the literal, would be read as several wrong characters by a
  // parser that follows the declaration.
  text.append(kDeclaration).append("\r\n");
  std::size_t start = 0;
  // Takes one line for each pass, with start at its first character. For the data source document
  // the first pass finds the break at 13 and copies characters 0 to 12. The second starts at 14,
  // finds no break and copies the remaining 14 characters. After that, start is 29, beyond the
  // size of 28, and the loop ends. An empty document skips the loop.
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    // The last line has no line feed behind it, so its end is the end of the text. This is also
    // what ends the loop: npos + 1 would wrap to 0 and start the document over again without end.
    if (end == std::string_view::npos) end = lines.size();
    // The line is copied without its line feed and gets the two-character break in its place, so
    // the last line ends like the others. A blank line would come out as a break alone.
    text.append(lines.substr(start, end - start)).append("\r\n");
    // Steps over the line feed. If a document ended in one, start would equal the size here and
    // the loop would stop without adding an empty line.
    start = end + 1;
  }
  return text;
}

// Runs the load in three steps that cannot change places: fill the texts, install the sources that
// hand them out, then load. The texts are large and needed only for the load, so the guard object
// empties slots again when the function is left.
void BuildBaseDefinitions() {
  auto& texts = DocumentTexts();
  // Declared before the texts are filled, so the clean-up also happens when building a text or
  // loading the definitions throws.
  struct EmptyTexts {
    ~EmptyTexts() {
      // Calls DocumentTexts again because a member function of a local class cannot use the local
      // variables of the function around it, and so cannot reach texts. The four documents listed
      // here are cleared to empty strings, while the array itself stays for a later call.
      for (TDefinitionDocument doc : {TDefinitionDocument::Element, TDefinitionDocument::Component,
                                      TDefinitionDocument::Project, TDefinitionDocument::Site})
        DocumentTexts()[static_cast<int>(doc)].clear();
    }
  } emptyTexts;
  // A slot is overwritten whole, so calling the function a second time starts from fresh texts
  // whatever the slots held before.
  for (TDefinitionDocument doc :
       {TDefinitionDocument::Element, TDefinitionDocument::Component, TDefinitionDocument::DataSource,
        TDefinitionDocument::Project, TDefinitionDocument::Site})
    texts[static_cast<int>(doc)] = BuiltinDefinitionText(doc);
  // The first callback returns its text by value, so the loader works on a copy that clearing the
  // slots cannot touch. Neither callback captures anything; they reach the texts through the
  // static array. They may therefore stay installed after this function has returned, but for a
  // cleared slot they then answer with an empty text. The second callback reads the JDBC drivers
  // when the loader asks for them.
  SetBaseDefinitionSources(
      {[](TDefinitionDocument doc) { return DocumentTexts()[static_cast<int>(doc)]; }, [] { ReadJdbcDrivers(); }});
  // Has to be the last step inside this scope. The sources must already be installed, and the
  // guard declared above must still be alive, as the texts are cleared as soon as the function
  // ends.
  LoadBaseDefinitions();
}

}  // namespace qx
