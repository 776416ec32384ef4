<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0"
  xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes" version="1.0" />
<qx:pds xmlns:qx="urn:vessar-quillon:format">
  <language>en</language>
  <encoding>UTF-8</encoding>

</qx:pds>
<xsl:decimal-format name="std" grouping-separator="," decimal-separator="."/>

<xsl:template match="/">
<html>
<head>

  <title>Welcome</title>
  <meta http-equiv="content-language" content="en-us"/>
  <meta name="Generator" content="Quillon Application Studio"/>
  <style type="text/css"> 
    * {-moz-box-sizing: border-box; box-sizing: border-box;}
    .c1   {margin: 0px; background-color: #ffffff}
    .c2   {font-family: verdana; font-size: 10pt; text-align: left; color: #000000}
    .c3   {font-size: 10pt; text-align: left; vertical-align: top; color: #000000}
    .c4   {margin: 0px}
    .c5   {width: 120px; font-family: verdana; font-size: 10pt; text-align: left; color: #000000}
  </style>
  <xsl:text>
  </xsl:text><script type="text/javascript" src="ROOT/lib/sys/quillon/ROOT/quillon/face/Common.js"></script>
  <xsl:text>
  </xsl:text><script type="text/javascript" src="ROOT/lib/sys/quillon/ROOT/quillon/face/_resources/en/Common.js"></script>

</head>
<body  topmargin="0" leftmargin="0" class="c1">
<table cellspacing="0" cellpadding="0" width="1024" class="c2">
  <tr>
      <td colspan="2" valign="top">
      <table cellspacing="0" cellpadding="0" width="1024" height="80" class="c3">
        <tr>
          <td width="127" colspan="2" rowspan="2">Web Shop &amp; Co</td>
          <td width="898" height="1"></td>
        </tr>
        <tr>
          <td height="25"/>
        </tr>
        <tr>
          <td width="1" height="55"/>
          <td width="126"/>
          <td/>
        </tr>
      </table>
    </td>
  </tr>
  <tr>
    <td width="800" height="10"></td>
    <td width="224"/>
  </tr>
  <tr>
      <td>
      <table cellspacing="0" cellpadding="0" width="800" height="400" class="c3">
        <tr>
          <td width="127" colspan="3" rowspan="3">Our offers of the week</td>
          <td width="284" height="1"></td>
          <td width="390"/>
        </tr>
        <tr>
          <td height="10"/>
          <td/>
        </tr>
        <tr>
            <td colspan="2" rowspan="2">
            <form name="Search" method="get" class="c4" onsubmit="VIzo.refreshAction(this)">
            
            <table cellspacing="0" cellpadding="0" width="400" height="60" class="c3">
              <tr>
                <td colspan="2" rowspan="2"><input name="Query" type="text" value="shoes &lt; 50 EUR" class="c5"></input><input name="_enc" type="hidden" value="UTF-8"/>
                <input name="_rand" type="hidden"/>
                </td>
                <td width="281" height="1"/>
              </tr>
              <tr>
                <td height="25"/>
              </tr>
              <tr>
                <td width="1" height="35"/>
                <td width="74"/>
                <td width="45"/>
                <td/>
              </tr>
            </table>
            </form>
          </td>
          <td height="15"/>
        </tr>
        <tr>
          <td width="1" height="45"/>
          <td width="10"/>
          <td/>
        </tr>
        <tr>
          <td height="330"/>
          <td/>
          <td width="116"/>
          <td colspan="2"/>
        </tr>
      </table>
    </td>
    <td rowspan="2"/>
  </tr>
  <tr>
    <td height="1110"/>
  </tr>
</table>

</body>

</html>
</xsl:template>




</xsl:stylesheet>
