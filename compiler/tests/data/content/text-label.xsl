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
          <td width="120"><label for="name" accesskey="m">Na<u>m</u>e</label></td>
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