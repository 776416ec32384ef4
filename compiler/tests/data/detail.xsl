<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0"
  xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="yes" version="1.0"  doctype-public="-//W3C//DTD HTML 4.01 Transitional//EN"  doctype-system="http://www.w3.org/TR/html4/loose.dtd" />
<qx:pds xmlns:qx="urn:vessar-quillon:format">
  <language>en</language>
  <encoding>UTF-8</encoding>

</qx:pds>
<xsl:decimal-format name="std" grouping-separator="," decimal-separator="."/>

<xsl:template match="/">
<html>
<head>
<title>Page</title>
<meta name="robots" content="none"/>
</head>
<body >
<div>
  <p>a<br/>b</p>
</div>

</body>

</html>
</xsl:template>




<xsl:template name="t">
  <xsl:value-of select="a;"/>
</xsl:template>

</xsl:stylesheet>
