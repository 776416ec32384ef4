<body  topmargin="0" leftmargin="0" class="c1">
<table cellspacing="0" cellpadding="0" width="300" class="c2">
  <tr>
      <td width="300">
      <table cellspacing="0" cellpadding="0" width="300" height="100" class="c2">
        <tr>
          <td width="10" height="10"></td>
          <td width="120"/>
          <td width="170"/>
        </tr>
        <tr>
          <td height="30"/>
          <td width="120"><span class="c3"><xsl:call-template name="qx-format-number">
            <xsl:with-param name="value"><xsl:call-template name="qx-build-breaks">  <xsl:with-param name="text" select="/root/price"/></xsl:call-template></xsl:with-param>
            <xsl:with-param name="format">#,##0.00</xsl:with-param>
          </xsl:call-template></span></td>
          <td/>
        </tr>
        <tr>
          <td height="60"/>
          <td colspan="2"/>
        </tr>
      </table>
    </td>
  </tr>
</table>

</body>