#pragma once
// A DOCX read back with QuaZip and a plain XML reader, for the tests of the word-processor
// engine and of every document written with it: the body's paragraphs and tables in order with
// what the tests look at (texts, fonts, alignment, widths, borders, merges, page breaks,
// pictures), and the package parts beside document.xml.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace pavrel::docx {

struct Run
{
    QString text; // a line break reads as '\n'
    QString font;
    double size = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    QString colour;       // "RRGGBB" or empty
    bool picture = false; // the run holds an image
    QString embed;        // the image's relationship id
};

struct Paragraph
{
    QList<Run> runs;
    QString align; // "left", "center", "right" or empty
    bool pageBreak = false;
    QString text() const;
    // The first run that has text (the format the paragraph's text was written in).
    Run firstRun() const;
};

struct Cell
{
    QList<Paragraph> paras;
    double width = 0;
    QString vAlign;
    int span = 1;
    QString vMerge;            // "", "restart", "continue"
    QStringList lines() const; // the paragraphs' texts
    QString text() const;      // paragraphs joined with '\n'
    bool picture() const;
};

struct Row
{
    QList<Cell> cells;
    double height = 0;
};

struct Table
{
    QList<double> grid; // column widths in points
    QList<Row> rows;
    bool borders = false;
    QString text(int row, int column) const; // 0-based; empty outside the table
};

struct Body
{
    bool ok = false;        // the package and document.xml were read without error
    QList<Paragraph> paras; // paragraphs outside tables
    QList<Table> tables;
    QStringList order; // "p" or "t" per block, in document order
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    QStringList parts; // names in the zip
    QByteArray contentTypes;
    QByteArray rels;                 // word/_rels/document.xml.rels
    QMap<QString, QByteArray> media; // word/media/* by name
    // Texts of the paragraphs outside tables, empty ones included.
    QStringList paragraphTexts() const;
    int pageBreaks() const;
};

Body read(const QByteArray& bytes);

} // namespace pavrel::docx
