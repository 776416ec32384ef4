<body >
<page>
<table cellspacing="0" cellpadding="0" width="1024" class="c1">
  <tr>
      <td colspan="2" valign="top">
      <table id="Header">
        <tr>
          <td width="127" colspan="2" rowspan="2">ShopName</td>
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
      <table id="Content">
        <tr>
          <td width="127" colspan="3" rowspan="3">Intro</td>
          <td width="284" height="1"></td>
          <td width="390"/>
        </tr>
        <tr>
          <td height="10"/>
          <td/>
        </tr>
        <tr>
            <td colspan="2" rowspan="2">
            <table id="Search">
              <tr>
                <td colspan="2" rowspan="2"><input name="Query"/>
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
</page>

