<body >
<page>
<table cellspacing="0" cellpadding="0" width="800" class="c1">
  <tr>
      <td width="800" valign="top">
      <table id="Header">
        <tr>
          <td width="20" height="15"></td>
          <td width="400"/>
          <td width="380"/>
        </tr>
        <tr>
          <td height="40"/>
          <td width="400">ShopName</td>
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
      <table id="Menu">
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
          <td width="100">ToHome</td>
          <td/>
          <td width="100">ToCatalog</td>
          <td/>
          <td width="100">ToContact</td>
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
      <table id="Content">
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
          <td width="500" colspan="3">Intro</td>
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
          <td width="400" colspan="2">Teaser</td>
          <td/>
        </tr>
        <tr>
          <td height="5"/>
          <td colspan="4"/>
        </tr>
        <tr>
          <td height="29"/>
          <td/>
          <td width="400" colspan="2" rowspan="2" valign="top" class="c2">
          <span class="c3"><b>Welcome to our shop</b></span><br/>Every week we pick a few <span class="c4"><span style="text-decoration: underline"><a href="catalog.html">offers from the catalogue</a></span></span> for you. Questions? Write to us.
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
            <table id="Search">
              <tr>
                <td width="10" height="10"></td>
                <td width="300"/>
                <td width="10"/>
                <td width="90"/>
                <td width="110"/>
              </tr>
              <tr>
                <td height="26"/>
                <td><input name="Query"/>
                </td>
                <td/>
                <td><button>Go</button>
                </td>
                <td/>
              </tr>
              <tr>
                <td height="14"/>
                <td colspan="4"/>
              </tr>
            </table>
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
</page>

