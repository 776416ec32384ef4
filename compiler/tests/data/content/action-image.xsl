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
          <td><a href="javascript:VIzo.resetForm('')"><img name="E1" src="ROOT/shop/Site1/img/b.gif" width="120" height="30" border="0"></img></a>
          </td>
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