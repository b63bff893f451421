#!/usr/bin/env python3
"""Writes the small workbooks the import tests read.

dishes.xlsx and dishes.ods are written here by hand, part by part, so every construct the
readers must handle is visible: shared and inline strings, a rich-text string, numbers, a date,
a cell without a reference, repeated and empty rows. The two sheets hold the same table:

    row 1: Борщ            | 250      | -5    | 7     | лишнее
    row 2: "  Плов  "      | порция   | 12,5  | 258   | 2015-03-05 (a date)
    row 3: Чай 'с лимоном' | 200,5    | 30    | " 1 " |
    row 4: (blank name)    | 5        |       |       |
    row 5: После пустой    | 1        | 1     | 0     |

and a second sheet "Прочее" that the import must not read.

dishes.xls (and the office-written dishes-office.xlsx / dishes-office.ods) were made once from
dishes.xlsx with LibreOffice:
    soffice --headless --convert-to xls dishes.xlsx
    soffice --headless --convert-to ods dishes.xlsx   (renamed dishes-office.ods)
and are committed as they came out.
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write_zip(path, parts, first=None):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        if first:
            z.writestr(zipfile.ZipInfo(first[0]), first[1], compress_type=zipfile.ZIP_STORED)
        for name, text in parts:
            z.writestr(name, text.encode("utf-8"))


def xlsx():
    content_types = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>"""
    rels = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
    # The sheets are listed out of part order on purpose: the first sheet is sheet2.xml.
    workbook = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<bookViews><workbookView activeTab="0"/></bookViews>
<sheets>
<sheet name="Блюда" sheetId="1" r:id="rId7"/>
<sheet name="Прочее" sheetId="2" r:id="rId3"/>
</sheets>
</workbook>"""
    workbook_rels = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""
    styles = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="0.00&quot; руб.&quot;"/></numFmts>
<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>
<fills count="1"><fill><patternFill patternType="none"/></fill></fills>
<borders count="1"><border/></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="3">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
</cellXfs>
</styleSheet>"""
    shared = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="6" uniqueCount="6">
<si><t>Борщ</t></si>
<si><t xml:space="preserve">  Плов  </t></si>
<si><t>порция</t></si>
<si><r><rPr><b/></rPr><t xml:space="preserve">Чай </t></r><r><t>'с лимоном'</t></r><rPh sb="0" eb="1"><t>phonetic</t></rPh></si>
<si><t>12,5</t></si>
<si><t>не тот лист</t></si>
</sst>"""
    dishes = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<dimension ref="A1:E5"/>
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>250</v></c><c r="C1" s="2"><v>-5</v></c><c r="D1"><v>7</v></c><c r="E1" t="inlineStr"><is><t>лишнее</t></is></c></row>
<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>2</v></c><c r="C2" t="s"><v>4</v></c><c r="D2"><v>258</v></c><c r="E2" s="1"><v>42068</v></c></row>
<row r="3"><c r="A3" t="s"><v>3</v></c><c><v>200.5</v></c><c r="C3"><f>10*3</f><v>30</v></c><c r="D3" t="inlineStr"><is><t xml:space="preserve"> 1 </t></is></c></row>
<row r="4"><c r="A4" t="s"/><c r="B4"><v>5</v></c></row>
<row r="5"><c r="A5" t="inlineStr"><is><t>После пустой</t></is></c><c r="B5"><v>1</v></c><c r="C5"><v>1</v></c><c r="D5"><v>0</v></c></row>
</sheetData>
</worksheet>"""
    other = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData><row r="1"><c r="A1" t="s"><v>5</v></c></row></sheetData>
</worksheet>"""
    write_zip(os.path.join(HERE, "dishes.xlsx"), [
        ("[Content_Types].xml", content_types),
        ("_rels/.rels", rels),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", workbook_rels),
        ("xl/styles.xml", styles),
        ("xl/sharedStrings.xml", shared),
        ("xl/worksheets/sheet2.xml", dishes),
        ("xl/worksheets/sheet1.xml", other),
    ])


def ods():
    manifest = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>"""
    content = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
<office:body><office:spreadsheet>
<table:table table:name="Блюда">
<table:table-column table:number-columns-repeated="5"/>
<table:table-row>
<table:table-cell office:value-type="string"><text:p>Борщ</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="250"><text:p>250</text:p></table:table-cell>
<table:table-cell office:value-type="currency" office:currency="RUB" office:value="-5"><text:p>-5,00 руб.</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>лишнее</text:p></table:table-cell>
<table:table-cell table:number-columns-repeated="1019"/>
</table:table-row>
<table:table-row>
<table:table-cell office:value-type="string"><text:p><text:s text:c="2"/>Плов<text:s text:c="2"/></text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>порция</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>12,5</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="258"><text:p>258</text:p></table:table-cell>
<table:table-cell office:value-type="date" office:date-value="2015-03-05"><text:p>05.03.15</text:p></table:table-cell>
</table:table-row>
<table:table-row>
<table:table-cell office:value-type="string"><text:p><text:span>Чай </text:span>'с лимоном'</text:p><office:annotation><text:p>примечание</text:p></office:annotation></table:table-cell>
<table:table-cell office:value-type="float" office:value="200.5"><text:p>200,5</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="30"><text:p>30</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p><text:s/>1<text:s/></text:p></table:table-cell>
</table:table-row>
<table:table-row>
<table:table-cell/>
<table:table-cell office:value-type="float" office:value="5"><text:p>5</text:p></table:table-cell>
</table:table-row>
<table:table-row>
<table:table-cell office:value-type="string"><text:p>После пустой</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="0"><text:p>0</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="1048571"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table>
<table:table table:name="Прочее">
<table:table-row><table:table-cell office:value-type="string"><text:p>не тот лист</text:p></table:table-cell></table:table-row>
</table:table>
</office:spreadsheet></office:body>
</office:document-content>"""
    write_zip(os.path.join(HERE, "dishes.ods"), [
        ("META-INF/manifest.xml", manifest),
        ("content.xml", content),
    ], first=("mimetype", b"application/vnd.oasis.opendocument.spreadsheet"))


if __name__ == "__main__":
    xlsx()
    ods()
