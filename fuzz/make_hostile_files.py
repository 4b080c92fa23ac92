#!/usr/bin/env python3
"""Writes small files built to make a workbook reader take as much memory as it allows, and real
large files that must still open, into the folder given: make_hostile_files.py DIR."""
import io
import os
import struct
import sys
import zipfile

ODS_MIME = "application/vnd.oasis.opendocument.spreadsheet"
ODS_HEAD = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
            'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">'
            '<office:body><office:spreadsheet><table:table table:name="T">')
ODS_TAIL = '</table:table></office:spreadsheet></office:body></office:document-content>'


def ods(rows):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), ODS_MIME)
        z.writestr("content.xml", ODS_HEAD + rows + ODS_TAIL, zipfile.ZIP_DEFLATED, 9)
    return out.getvalue()


def xlsx(sheet, shared=None):
    rels = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
            'relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
            '2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    book = ('<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
            '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
    book_rels = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                 'relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
                 '2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
                 '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                 'relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types/>')
        z.writestr("_rels/.rels", rels)
        z.writestr("xl/workbook.xml", book)
        z.writestr("xl/_rels/workbook.xml.rels", book_rels)
        z.writestr("xl/worksheets/sheet1.xml",
                   '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
                   '2006/main"><sheetData>' + sheet + '</sheetData></worksheet>')
        if shared is not None:
            z.writestr("xl/sharedStrings.xml",
                       '<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/'
                       'main"><si><t>' + shared + '</t></si></sst>')
    return out.getvalue()


def declared_huge(data):
    """A zip whose directory claims a 2 GB part: the sizes in both headers are patched."""
    data = bytearray(data)
    pos = 0
    while True:
        pos = data.find(b"PK\x01\x02", pos)
        if pos < 0:
            break
        struct.pack_into("<I", data, pos + 24, 0x7FFFFFF0)
        pos += 4
    pos = data.find(b"PK\x03\x04")
    while pos >= 0:
        struct.pack_into("<I", data, pos + 22, 0x7FFFFFF0)
        pos = data.find(b"PK\x03\x04", pos + 4)
    return bytes(data)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)

    def write(name, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    # One row repeated 65,536 times with a number repeated over 1,024 columns: 2^26 cells.
    write("ods-repeated-numbers.ods", ods('<table:table-row table:number-rows-repeated="65536">'
                                          '<table:table-cell office:value-type="float" office:value="1" '
                                          'table:number-columns-repeated="1024"/></table:table-row>'))
    # The same with a text of 60 characters in every copy.
    write("ods-repeated-texts.ods", ods('<table:table-row table:number-rows-repeated="65536">'
                                        '<table:table-cell office:value-type="string" table:number-columns-'
                                        'repeated="1024"><text:p>' + "x" * 60 + '</text:p></table:table-cell>'
                                        '</table:table-row>'))
    # A shared text of 40,000 characters referred to by 100,000 cells.
    cells = '<row><c t="s"><v>0</v></c></row>' * 100000
    write("xlsx-shared-text.xlsx", xlsx(cells, "y" * 40000))
    # One cell in every 1,024-row block of every column: each takes a block of its own.
    line = ",".join(["1"] * 16384) + "\n"
    write("csv-sparse-blocks.csv", ((line + "\n" * 1023) * 40).encode())
    # An archive of 2 KB whose directory declares a part of 2 GB.
    write("zip-declared-huge.xlsx", declared_huge(xlsx('<row r="1"><c r="A1"><v>1</v></c></row>', "")))
    # 1 GB of NUL bytes, sparse on disk.
    with open(os.path.join(folder, "nul-1gb.bin"), "wb") as f:
        f.truncate(1 << 30)
    # A real long series: a million dated closing prices.
    rows = ["Date,Close"] + ["%04d-%02d-%02d,%.2f" % (1900 + (r // 336) % 8000, 1 + (r // 28) % 12, 1 + r % 28,
                                                         1000 + (r % 977) * 0.37) for r in range(1000000)]
    write("real-1m-rows.csv", ("\n".join(rows) + "\n").encode())


if __name__ == "__main__":
    main()
