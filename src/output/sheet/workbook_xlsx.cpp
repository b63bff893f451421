// Writing the workbook as XLSX with libxlsxwriter.

#include "output/sheet/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <cstdio>
#include <xlsxwriter.h>

namespace pavrel {

namespace {

constexpr uint8_t kPaperA4 = 9;

uint8_t borderStyle(int weight)
{
    switch (weight) {
    case xl::Hairline:
        return LXW_BORDER_HAIR;
    case xl::Thin:
        return LXW_BORDER_THIN;
    case xl::Medium:
        return LXW_BORDER_MEDIUM;
    case xl::Thick:
        return LXW_BORDER_THICK;
    default:
        return LXW_BORDER_NONE;
    }
}

QString formatKey(const CellFormat& f)
{
    return QStringList{f.fontName,
                       QString::number(f.fontSize),
                       QString::number(f.bold),
                       QString::number(f.horizontal),
                       QString::number(f.vertical),
                       QString::number(f.wrap),
                       f.numberFormat,
                       QString::number(f.left),
                       QString::number(f.top),
                       QString::number(f.right),
                       QString::number(f.bottom)}
        .join(QChar(0x1f));
}

class FormatCache
{
public:
    explicit FormatCache(lxw_workbook* wb) : m_wb(wb) {}

    lxw_format* get(const CellFormat& f)
    {
        const QString key = formatKey(f);
        if (lxw_format* found = m_formats.value(key))
            return found;
        lxw_format* x = workbook_add_format(m_wb);
        format_set_font_name(x, f.fontName.toUtf8().constData());
        format_set_font_size(x, f.fontSize);
        if (f.bold)
            format_set_bold(x);
        if (f.horizontal == xl::Left)
            format_set_align(x, LXW_ALIGN_LEFT);
        else if (f.horizontal == xl::Center)
            format_set_align(x, LXW_ALIGN_CENTER);
        else if (f.horizontal == xl::Right)
            format_set_align(x, LXW_ALIGN_RIGHT);
        if (f.vertical == xl::Top)
            format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
        else if (f.vertical == xl::Center)
            format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
        if (f.wrap)
            format_set_text_wrap(x);
        if (!f.numberFormat.isEmpty())
            format_set_num_format(x, f.numberFormat.toUtf8().constData());
        format_set_left(x, borderStyle(f.left));
        format_set_top(x, borderStyle(f.top));
        format_set_right(x, borderStyle(f.right));
        format_set_bottom(x, borderStyle(f.bottom));
        m_formats.insert(key, x);
        return x;
    }

private:
    lxw_workbook* m_wb;
    QHash<QString, lxw_format*> m_formats;
};

lxw_error writeCell(lxw_worksheet* ws, int row, int col, const Cell& cell, lxw_format* format)
{
    const auto r = lxw_row_t(row - 1);
    const auto c = lxw_col_t(col - 1);
    if (cell.text.isEmpty())
        return worksheet_write_blank(ws, r, c, format);
    if (cell.isNumber)
        return worksheet_write_number(ws, r, c, cell.text.toDouble(), format);
    return worksheet_write_string(ws, r, c, cell.text.toUtf8().constData(), format);
}

QString errorText(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

} // namespace

bool Workbook::saveNative(const QString& path, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    if (!dir.exists())
        return fail(QStringLiteral("%1: folder does not exist").arg(QDir::toNativeSeparators(dir.path())));
    // The library writes by file name; it writes a temporary name beside the target, which is
    // renamed over the target only once the file is complete.
    QTemporaryFile reserve(dir.filePath(QStringLiteral(".%1.XXXXXX.xlsx").arg(target.completeBaseName())));
    if (!reserve.open())
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reserve.errorString()));
    const QString tmp = reserve.fileName();
    reserve.close();
    const QByteArray tmpName = QFile::encodeName(tmp);
    const QByteArray tmpDir = QFile::encodeName(dir.absolutePath());

    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* wb = workbook_new_opt(tmpName.constData(), &options);
    if (!wb)
        return fail(QStringLiteral("%1: cannot create the workbook").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    FormatCache formats(wb);
    lxw_error status = LXW_NO_ERROR;
    auto keep = [&](lxw_error e) {
        if (status == LXW_NO_ERROR && e != LXW_NO_ERROR)
            status = e;
    };

    const Worksheet& sheet = m_sheet;
    for (const auto& [col, width] : sheet.columnWidths())
        keep(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr));
    for (const auto& [row, height] : sheet.rowHeights())
        keep(worksheet_set_row(ws, lxw_row_t(row - 1), height, nullptr));
    for (const CellRect& m : sheet.merges()) {
        const Cell* first = sheet.cell(m.row1, m.col1);
        keep(worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                                   lxw_col_t(m.col2 - 1), "", formats.get(first ? first->format : CellFormat())));
    }
    // Every cell with its own format, also those inside a merge (the merge wrote blanks there).
    for (const auto& [key, cell] : sheet.cells())
        keep(writeCell(ws, key.first, key.second, cell, formats.get(cell.format)));

    const PageSetup& setup = sheet.pageSetup();
    worksheet_set_paper(ws, kPaperA4);
    worksheet_set_portrait(ws);
    worksheet_set_margins(ws, setup.LeftMargin / 72, setup.RightMargin / 72, setup.TopMargin / 72,
                          setup.BottomMargin / 72);
    if (setup.PrintArea && setup.PrintArea->isValid()) {
        const CellRect& a = *setup.PrintArea;
        keep(worksheet_print_area(ws, lxw_row_t(a.row1 - 1), lxw_col_t(a.col1 - 1), lxw_row_t(a.row2 - 1),
                                  lxw_col_t(a.col2 - 1)));
    }
    keep(workbook_close(wb));
    if (status != LXW_NO_ERROR) {
        QFile::remove(tmp);
        return fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), errorText(status)));
    }
    if (std::rename(tmpName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(tmp);
        return fail(QStringLiteral("%1: cannot replace the file").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

} // namespace pavrel
