<span style="font-family:verdana; font-size:14pt; color:#0000ff"><b>Welcome</b></span><br/>Plain text with <i>emphasis</i> and a <span style="font-family:verdana; font-size:10pt; color:#0000ff"><span style="text-decoration: underline"><a href="contact.qxpa" target="_blank" accesskey="k" class="menu">link</a></span></span>.<br/>Same alignment: a line break.
<p style="margin:0px; text-align:center">Centred &amp; <img border="0" src="res/img/logo.gif" style="width:32px; height:16px"/></p>
<p style="border-style:solid; border-width:1px; border-color:#808080; padding:0px 0px 0px 4px; margin:6px 0px 6px 6px; background-color:#ffffcc"><a name="box_top"></a>Boxed <span style="font-family:arial; font-size:8pt; color:#808080">note</span></p>
<ul style="margin-top:0px; margin-bottom:0px; font-family:verdana; font-size:10pt; color:#000000">

<li style="margin:0px; text-align:left">Apples
<ul style="margin-top:0px; margin-bottom:0px; list-style:square outside; font-family:verdana; font-size:10pt">

<li style="margin:0px; text-align:left">Green</li>
</ul></li>
<li style="margin:0px">Pears</li>
</ul>
<ol style="margin-top:0px; margin-bottom:0px; list-style:upper-roman outside; font-family:verdana; font-size:10pt; color:#000000">

<li value="1" style="margin:0px">First</li>
<li value="2" style="margin:0px; text-align:left">Second</li>
</ol>
<p>After the lists.</p><hr style="height:2px; color:#808080; margin:0px"/>
<table width="300" border="1" cellspacing="2" cellpadding="2" style="margin:0px; letter-spacing:0px; text-align:center">

<tr valign="top">

<td colspan="2"><span style="font-family:verdana; font-size:14pt; color:#0000ff"><b>Header</b></span></td>
</tr>
<tr>

<td rowspan="2" align="left" bgcolor="#eeeeee">Tall</td>
<td width="200" align="left" valign="top">A</td>
</tr>
<tr valign="top">

<td align="right">B</td>
</tr>
</table>
<xsl:if test="count(item) > 0">
<table width="100%" cellspacing="2" cellpadding="1" style="margin:0px; border-width:1px; border-style:solid; border-color:#808080; letter-spacing:0px; text-align:left">

<tr valign="top">

<td style="border-width:1px; border-style:solid; border-color:#C0C0C0"><span style="font-family:verdana; font-size:14pt; color:#0000ff"><b>Name</b></span></td>
<td style="border-width:1px; border-style:solid; border-color:#C0C0C0"><span style="font-family:verdana; font-size:14pt; color:#0000ff"><b>Price</b></span></td>
</tr><xsl:for-each select="item"><xsl:sort  select="name" order="ascending"/><xsl:sort  select="price" order="descending" data-type="number"/><xsl:variable name="code" select="@code"/><xsl:choose><xsl:when test="@new = 1">
<tr valign="top">

<td style="border-width:1px; border-style:solid; border-color:#C0C0C0"><xsl:value-of select="name"/> (new)</td>
<td align="right" style="border-width:1px; border-style:solid; border-color:#C0C0C0"><xsl:value-of select="price"/></td>
</tr></xsl:when><xsl:otherwise>
<tr valign="top">

<td style="border-width:1px; border-style:solid; border-color:#C0C0C0"><xsl:value-of select="name"/></td>
<td align="right" style="border-width:1px; border-style:solid; border-color:#C0C0C0"><xsl:value-of select="price"/></td>
</tr></xsl:otherwise></xsl:choose></xsl:for-each>
</table>
</xsl:if><xsl:text disable-output-escaping="yes">&amp;nbsp;</xsl:text>