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
    .c4   {letter-spacing: 0px}
    .c5   {font-size: 12pt; color: #1f3a6e}
    .c6   {color: #0000ff}
    .c7   {margin: 0px}
    .c8   {width: 300px; font-family: verdana; font-size: 10pt; text-align: left; color: #000000}
    .c9   {padding: 0 2px; width: 90px; font-family: verdana; font-size: 10pt; color: #000000}
  </style>
  <link rel="stylesheet" type="text/css" href="ROOT/work/shop/Shop/home.css"></link>
  <link rel="stylesheet" type="text/css" href="ROOT/work/shop/Shop/css/shop.css"></link>
  <xsl:text>
  </xsl:text><script type="text/javascript" src="ROOT/lib/sys/quillon/ROOT/quillon/face/Common.js"></script>
  <xsl:text>
  </xsl:text><script type="text/javascript" src="ROOT/lib/sys/quillon/ROOT/quillon/face/_resources/en/Common.js"></script>

</head>
<body  topmargin="0" leftmargin="0" class="c1">
<table cellspacing="0" cellpadding="0" width="800" class="c2">
  <tr>
      <td width="800" valign="top">
      <table cellspacing="0" cellpadding="0" width="800" height="70" bgcolor="#1f3a6e" class="c3">
        <tr>
          <td width="20" height="15"></td>
          <td width="400"/>
          <td width="380"/>
        </tr>
        <tr>
          <td height="40"/>
          <td width="400">Web Shop &amp; Co</td>
          <td/>
        </tr>
        <tr>
          <td height="15"/>
          <td colspan="2"/>
        </tr>
      </table>
    </td>
  </tr>
  <tr>
      <td>
      <table cellspacing="0" cellpadding="0" width="800" height="30" bgcolor="#dde4f0" class="c3">
        <tr>
          <td width="20" height="5"></td>
          <td width="100"/>
          <td width="10"/>
          <td width="100"/>
          <td width="10"/>
          <td width="100"/>
          <td width="460"/>
        </tr>
        <tr>
          <td height="20"/>
          <td width="100">Home</td>
          <td/>
          <td width="100">Catalogue</td>
          <td/>
          <td width="100">Contact</td>
          <td/>
        </tr>
        <tr>
          <td height="5"/>
          <td colspan="6"/>
        </tr>
      </table>
    </td>
  </tr>
  <tr>
    <td height="10"></td>
  </tr>
  <tr>
      <td>
      <table cellspacing="0" cellpadding="0" width="800" height="330" class="c3">
        <tr>
          <td width="20" height="10"></td>
          <td width="96"/>
          <td width="24"/>
          <td width="380"/>
          <td width="20"/>
          <td width="260"/>
        </tr>
        <tr>
          <td height="30"/>
          <td width="500" colspan="3">Our offers of the week</td>
          <td colspan="2"/>
        </tr>
        <tr>
          <td height="10"/>
          <td colspan="5"/>
        </tr>
        <tr>
          <td height="30"/>
          <td rowspan="3"><img name="Logo" src="ROOT/work/shop/Shop/img/logo.png" alt="Shopping bag" width="96" height="64" border="0"></img>
          </td>
          <td/>
          <td width="400" colspan="2">Shoes, bags and hats, delivered in two days.</td>
          <td/>
        </tr>
        <tr>
          <td height="5"/>
          <td colspan="4"/>
        </tr>
        <tr>
          <td height="29"/>
          <td/>
          <td width="400" colspan="2" rowspan="2" valign="top" class="c4">
          <span class="c5"><b>Welcome to our shop</b></span><br/>Every week we pick a few <span class="c6"><span style="text-decoration: underline"><a href="catalog.html">offers from the catalogue</a></span></span> for you. Questions? Write to us.
          </td>
          <td rowspan="2"/>
        </tr>
        <tr>
          <td height="61"/>
          <td colspan="2"/>
        </tr>
        <tr>
          <td height="15"/>
          <td colspan="5"/>
        </tr>
        <tr>
          <td height="50"/>
            <td colspan="4">
            <form name="Search" method="get" class="c7" onsubmit="VIzo.refreshAction(this)">
            
            <table cellspacing="0" cellpadding="0" width="520" height="50" class="c3">
              <tr>
                <td width="10" height="10"><input name="_enc" type="hidden" value="UTF-8"/>
                <input name="_rand" type="hidden"/></td>
                <td width="300"/>
                <td width="10"/>
                <td width="90"/>
                <td width="110"/>
              </tr>
              <tr>
                <td height="26"/>
                <td><input name="Query" type="text" value="shoes &lt; 50 EUR" class="c8"></input>
                </td>
                <td/>
                <td><button name="Go" type="submit" class="c9">Search</button>
                </td>
                <td/>
              </tr>
              <tr>
                <td height="14"/>
                <td colspan="4"/>
              </tr>
            </table>
            </form>
          </td>
          <td/>
        </tr>
        <tr>
          <td height="90"/>
          <td colspan="5"/>
        </tr>
      </table>
    </td>
  </tr>
  <tr>
    <td height="160"/>
  </tr>
</table>

</body>

</html>
</xsl:template>




</xsl:stylesheet>
