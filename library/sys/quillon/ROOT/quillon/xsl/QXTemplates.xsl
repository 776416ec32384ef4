<?xml version="1.0" encoding="UTF-8"?>
<!-- Named templates that compiled pages call through their include of this file. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <!-- A value whose runs of blanks the browser keeps: a single blank between
       words stays a blank; a longer run, or a blank at either end, becomes
       no-break spaces alternating with blanks, starting with a no-break space. -->
  <xsl:template name="qx-build-spaces">
    <xsl:param name="text"/>
    <xsl:param name="atStart" select="true()"/>
    <xsl:variable name="value" select="string($text)"/>
    <xsl:choose>
      <xsl:when test="contains($value, ' ')">
        <xsl:variable name="before" select="substring-before($value, ' ')"/>
        <xsl:value-of select="$before"/>
        <xsl:call-template name="qx-blank-run">
          <xsl:with-param name="rest" select="substring-after($value, ' ')"/>
          <xsl:with-param name="count" select="1"/>
          <xsl:with-param name="atStart" select="$atStart and $before = ''"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$value"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Counts the blanks of one run, writes them and goes on with the text behind them. -->
  <xsl:template name="qx-blank-run">
    <xsl:param name="rest"/>
    <xsl:param name="count"/>
    <xsl:param name="atStart"/>
    <xsl:choose>
      <xsl:when test="starts-with($rest, ' ')">
        <xsl:call-template name="qx-blank-run">
          <xsl:with-param name="rest" select="substring($rest, 2)"/>
          <xsl:with-param name="count" select="$count + 1"/>
          <xsl:with-param name="atStart" select="$atStart"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:choose>
          <xsl:when test="$count = 1 and not($atStart) and $rest != ''">
            <xsl:text> </xsl:text>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="qx-alternate-blanks">
              <xsl:with-param name="count" select="$count"/>
            </xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="qx-build-spaces">
          <xsl:with-param name="text" select="$rest"/>
          <xsl:with-param name="atStart" select="false()"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="qx-alternate-blanks">
    <xsl:param name="count"/>
    <xsl:param name="position" select="1"/>
    <xsl:if test="$position &lt;= $count">
      <xsl:choose>
        <xsl:when test="$position mod 2 = 1">&#160;</xsl:when>
        <xsl:otherwise>
          <xsl:text> </xsl:text>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:call-template name="qx-alternate-blanks">
        <xsl:with-param name="count" select="$count"/>
        <xsl:with-param name="position" select="$position + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- A value whose line breaks the browser shows: each line feed becomes a
       break; carriage returns are dropped. -->
  <xsl:template name="qx-build-breaks">
    <xsl:param name="text"/>
    <xsl:variable name="value" select="translate(string($text), '&#13;', '')"/>
    <xsl:choose>
      <xsl:when test="contains($value, '&#10;')">
        <xsl:value-of select="substring-before($value, '&#10;')"/>
        <br/>
        <xsl:call-template name="qx-build-breaks">
          <xsl:with-param name="text" select="substring-after($value, '&#10;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$value"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A number in the given pattern of the default decimal format; a value
       that is no number is shown as it is rather than as NaN. -->
  <xsl:template name="qx-format-number">
    <xsl:param name="value"/>
    <xsl:param name="format"/>
    <xsl:choose>
      <xsl:when test="string(number($value)) = 'NaN'">
        <xsl:value-of select="$value"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="format-number(number($value), string($format))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
