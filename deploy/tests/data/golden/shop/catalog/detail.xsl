<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0"
  xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes" version="1.0" />
<xsl:decimal-format name="std" grouping-separator="," decimal-separator="."/>
<xsl:include href="../quillon/xsl/QXTemplates.xsl"/>
<xsl:template match="/">
<html>
<head>

  <title>Detail</title>
  <meta http-equiv="content-language" content="en-us"/>
  <meta name="Generator" content="Quillon Application Studio"/>
  <style type="text/css"> 
    * {-moz-box-sizing: border-box; box-sizing: border-box;}
    .c1   {margin: 0px; background-color: #ffffff}
    .c2   {font-family: verdana; font-size: 10pt; text-align: left; color: #000000}
    .c3   {font-size: 10pt; text-align: left; vertical-align: top; color: #000000}
    .c4   {font-family: georgia; font-size: 24pt; font-weight: bold; color: #ffffff}
    .c5   {margin: 0px 2px}
    .c6   {font-size: 14pt; font-weight: bold; color: #1f3a6e}
    .c7   {color: #2e7d32}
    .c8   {color: #b71c1c}
  </style>
  <link rel="stylesheet" type="text/css" href="css/shop.css"></link>
  <xsl:text>
  </xsl:text><script type="text/javascript" src="quillon/face/Common.js"></script>
  <xsl:text>
  </xsl:text><script type="text/javascript" src="quillon/face/_resources/en/Common.js"></script>

</head>
<body  topmargin="0" leftmargin="0" class="c1">
<table cellspacing="0" cellpadding="0" width="800" class="c2">
  <tr>
      <td colspan="7" valign="top">
      <table cellspacing="0" cellpadding="0" width="800" height="70" bgcolor="#1f3a6e" class="c3">
        <tr>
          <td width="20" height="15"></td>
          <td width="400"/>
          <td width="380"/>
        </tr>
        <tr>
          <td height="40"/>
          <td width="400" class="c4"><span class="c5">Web Shop &amp; Co</span></td>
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
      <td colspan="7">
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
          <td width="100" class="menu"><a onclick="VIzo.refreshHref(this)" href="display.doms?pg=/home&amp;_rand="><span class="c5">Home</span></a></td>
          <td/>
          <td width="100" class="menu"><a onclick="VIzo.refreshHref(this)" href="display.doms?pg=/catalog&amp;_rand="><span class="c5">Catalogue</span></a></td>
          <td/>
          <td width="100" class="menu"><a onclick="VIzo.refreshHref(this)" href="display.doms?pg=/contact&amp;_rand="><span class="c5">Contact</span></a></td>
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
    <td width="20" height="20"></td>
    <td width="96"/>
    <td width="24"/>
    <td width="280"/>
    <td width="20"/>
    <td width="140"/>
    <td width="220"/>
  </tr>
  <tr>
    <td height="30"/>
    <td width="400" colspan="3" class="c6"><span class="c5">Our catalogue</span></td>
    <td colspan="3"/>
  </tr>
  <tr>
    <td height="10"/>
    <td colspan="6"/>
  </tr>
  <tr>
    <td height="30"/>
      <td colspan="5">
      <table cellspacing="0" cellpadding="0" width="100%" height="100%">
        <xsl:for-each select="/root/catalog/item">
          <xsl:call-template name="TMPL_XDF2039B6"/>
        </xsl:for-each>
        <tr><td style="height:0px"/></tr>
      </table>
    </td>
    <td/>
  </tr>
  <tr>
    <td height="20"/>
    <td colspan="6"/>
  </tr>
  <tr>
    <td height="30"/>
    <td rowspan="2"><img name="Picture" src="img/logo.png" width="96" height="64" border="0"></img>
    </td>
    <td/>
    <td width="300" colspan="2"><span class="c5">Price:<xsl:text disable-output-escaping="yes">&amp;nbsp;</xsl:text><xsl:value-of select="/root/item/price"/><xsl:text disable-output-escaping="yes">&amp;nbsp;</xsl:text>EUR</span></td>
    <td colspan="2"/>
  </tr>
  <tr>
    <td height="34"/>
    <td colspan="5"/>
  </tr>
  <tr>
    <td height="326"/>
    <td colspan="6"/>
  </tr>
</table>

</body>

</html>
</xsl:template>




<xsl:template name="TMPL_XDF2039B6">
<tr>
  <td>
    <table cellspacing="0" cellpadding="0" width="560" height="30" class="c3">
      <tr>
        <td width="240" height="30"><span class="c5"><xsl:value-of select="name"/></span></td>
        <td width="10"></td>
        <td width="100" align="right"><span class="c5"><xsl:value-of select="price"/><xsl:text disable-output-escaping="yes">&amp;nbsp;</xsl:text>EUR</span></td>
        <td width="5"/>
          <td width="200">
          <xsl:choose>
            <xsl:when test="stock &gt; 0">
              <table cellspacing="0" cellpadding="0" width="200" height="30" class="c3">
                <tr>
                  <td width="127" colspan="2" rowspan="2" class="c7"><span class="c5">In stock</span></td>
                  <td width="74" height="1"></td>
                </tr>
                <tr>
                  <td height="25"/>
                </tr>
                <tr>
                  <td width="1" height="5"/>
                  <td width="126"/>
                  <td/>
                </tr>
              </table>
            </xsl:when>
            <xsl:otherwise>
              <table cellspacing="0" cellpadding="0" width="200" height="30" class="c3">
                <tr>
                  <td width="127" colspan="2" rowspan="2" class="c8"><span class="c5">Sold out</span></td>
                  <td width="74" height="1"></td>
                </tr>
                <tr>
                  <td height="25"/>
                </tr>
                <tr>
                  <td width="1" height="5"/>
                  <td width="126"/>
                  <td/>
                </tr>
              </table>
            </xsl:otherwise>
          </xsl:choose>
        </td>
        <td width="5"/>
      </tr>
    </table>
  </td>
</tr>
</xsl:template>

</xsl:stylesheet>
