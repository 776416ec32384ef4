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
          <td title="Offers" width="120" class="c3"><a name="my_mark" href="products.html#top" target="_blank"><span class="c4">Our<xsl:text disable-output-escaping="yes">&amp;nbsp; </xsl:text>offers &amp; more</span></a></td>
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