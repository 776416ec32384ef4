<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="ISO-8859-1" indent="no"/>
<xsl:template match="/root"><html><head><title>List</title></head><body><ul><xsl:for-each select="item"><li><xsl:value-of select="."/></li></xsl:for-each></ul></body></html></xsl:template>
</xsl:stylesheet>
