#pragma once
// A DOCX read back with QuaZip and a plain XML reader: the body's paragraphs and tables in
// order, with what the documents' tests look at (texts, fonts, alignment, widths, borders).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pavrel::docx {

struct Run
{
    QString text;
    QString font;
    double size = 0;
    bool bold = false;
    bool italic = false;
};

struct Paragraph
{
    QList<Run> runs;
    QString align; // "left", "center", "right" or empty
    QString text() const;
    // The first run that has text (the format the paragraph's text was written in).
    Run firstRun() const;
};

struct Cell
{
    QList<Paragraph> paras;
    double width = 0;
    QString vAlign;
    QString text() const; // paragraphs joined with '\n'
};

struct Table
{
    QList<double> grid; // column widths in points
    QList<QList<Cell>> rows;
    bool borders = false;
    QString text(int row, int column) const; // 0-based; empty outside the table
};

struct Body
{
    bool ok = false;
    QList<Paragraph> paras;
    QList<Table> tables;
    QStringList order; // "p" or "t" per block, in document order
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    // Texts of the paragraphs outside tables, empty ones included.
    QStringList paragraphTexts() const;
};

Body read(const QByteArray& bytes);

} // namespace pavrel::docx
