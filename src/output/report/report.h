#pragma once
// A band report at run time: a template plus what the program feeds it (variables, datasets,
// band visibility, pictures), laid out by prepare() into pages of placed objects.

#include "output/officedocument.h"
#include "output/report/reportdataset.h"
#include "output/report/reporttemplate.h"
#include "output/report/templatefile.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace pavrel::report {

// Variable whose value, when not empty, becomes the font family of every text object.
inline constexpr char16_t ReportFontVariable[] = u"srrrr";

// The family a font name of a template prints with. A Windows face that is not installed gives
// way to an installed one of the same widths (Liberation Sans for Arial and MS Sans Serif,
// Liberation Serif for Times New Roman, Liberation Mono for Courier New), so texts keep the room
// they were drawn for. Layout, screen and PDF use it; the template keeps the name it was given.
QString printedFontFamily(const QString& family);
// A template font as it prints: that family (or `familyOverride`, the report font, when not
// empty) through printedFontFamily, its size in whole pixels at 96 dpi, unhinted.
QFont printedFont(const ReportFont& f, const QString& familyOverride = {});

// The smallest share of its designed size a text shrinks to when it does not fit its box.
inline constexpr double MinShrink = 0.6;

// One object as placed on a prepared page. Coordinates in px at 96 dpi from the paper's top-left.
struct PreparedItem
{
    ObjectKind kind = ObjectKind::Text;
    QString name; // the template object's name
    QString band; // the template band's name
    QRectF rect;
    QString text;      // placeholders resolved
    QStringList lines; // the text as wrapped at layout, one entry per printed line
    QFont font;        // pixel size in px at 96 dpi
    QColor textColor;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    double gapX = 0;
    double gapY = 0;
    double lineHeight = 0; // px per line, spacing included
    double fontHeight = 0; // px, ascent + descent
    double ascent = 0;
    bool wordWrap = true;
    int frameSides = 0;
    double frameWidth = 1;
    QColor frameColor;
    QColor fill;
    QImage picture; // picture objects: empty when none was given
    bool keepAspectRatio = true;
    bool center = false;
};

struct PreparedPage
{
    QSizeF paperMm;
    std::vector<PreparedItem> items;
};

class PreparedReport final : public OfficeDocument
{
public:
    QString name; // the report's name (window title, PDF title)
    std::vector<PreparedPage> pages;
    // Things the layout could not do, e.g. an unknown variable or dataset, a cut-off report;
    // plain English for logs and tests, not for the user.
    QStringList warnings;

    // Texts of a page in placing order; items of the page whose text equals `text`.
    QStringList texts(int page) const;
    std::vector<const PreparedItem*> find(int page, const QString& text) const;
    // Items of a page made from the template object of that name, in placing order.
    std::vector<const PreparedItem*> itemsNamed(int page, const QString& objectName) const;

    // OfficeDocument: the native format of a prepared report is PDF.
    QString nativeSuffix() const override { return QStringLiteral("pdf"); }
    bool saveNative(const QString& path, QString* error) const override { return writePdf(path, error); }
    int pageCount() const override { return qMax(1, int(pages.size())); }
    QSizeF pageSizePoints(int page) const override;
    void paintPage(QPainter& painter, int page) const override;

    bool writePdf(const QString& path, QString* error) const;
    // Prints every page on an opened paged device (a PDF writer or a printer from the program):
    // sets each page's size, paints it at the device's resolution. False with error on failure.
    bool print(QPagedPaintDevice& device, QString* error) const;
};

class Report
{
public:
    Report() = default;
    explicit Report(ReportTemplate tmpl) : m_template(std::move(tmpl)) {}

    const ReportTemplate& reportTemplate() const { return m_template; }
    ReportTemplate& reportTemplate() { return m_template; }
    void setTemplate(ReportTemplate tmpl) { m_template = std::move(tmpl); }
    // Loads a template file; on failure the current template stays. The result's message for
    // the user comes from templateReadMessage().
    TemplateReadResult loadFromFile(const QString& path);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // Variables are expressions, as a template designer has them: a text is passed quoted, with
    // inner single quotes doubled (see quoted()); a number may be passed bare. A variable set here
    // overrides the template's default of the same name.
    void setVariable(const QString& name, const QString& expression);
    void setTextVariable(const QString& name, const QString& text) { setVariable(name, quoted(text)); }
    void clearVariables() { m_variables.clear(); }
    // The expression in force for a name (set here, else the template's), null when none.
    QString variableExpression(const QString& name) const;
    // The value of a variable: its expression evaluated; empty when unknown or not evaluable.
    QString variableValue(const QString& name) const;

    static QString quoted(const QString& text);
    // Evaluates an expression of quoted texts, numbers and other variables joined by "+".
    // Sets *ok to false (and returns the expression itself) when it cannot.
    QString evaluate(const QString& expression, bool* ok = nullptr) const;

    // Datasets are not owned; they must outlive prepare(). A later one replaces an earlier one
    // of the same name.
    void addDataSet(ReportDataSet* dataSet);
    ReportDataSet* dataSet(const QString& name) const;

    // Band visibility by name, for this report's runs; the template itself keeps its own flag
    // (so a designer saves what the user drew). False when the template has no such band.
    bool setBandVisible(const QString& name, bool visible);
    bool bandVisible(const QString& name) const;
    void resetBandVisibility() { m_bandVisibility.clear(); }

    // The picture printed by the picture object of that name from now on, until changed; may be
    // called from a dataset's value callback to give each record its own picture.
    void setPicture(const QString& objectName, const QImage& image);
    void clearPicture(const QString& objectName) { setPicture(objectName, QImage()); }
    QImage picture(const QString& objectName) const { return m_pictures.value(objectName); }

    // Value of [Date] and [Time]; the current time when not set.
    void setNow(const QDateTime& now) { m_now = now; }

    // Lays the report out. Never throws; runaway data is cut at `maxPages` with a warning.
    std::unique_ptr<PreparedReport> prepare(int maxPages = 20000);
    // The template as a designer shows it: one page per template page, every band once in its
    // designed order (band after band from the top margin, at its designed height), every
    // object including hidden ones, texts as written. Items carry their band's and object's names.
    std::unique_ptr<PreparedReport> designView();

private:
    friend class Layout;

    ReportTemplate m_template;
    QString m_name;
    QHash<QString, QString> m_variables;
    QHash<QString, ReportDataSet*> m_dataSets;
    QHash<QString, QImage> m_pictures;
    QHash<QString, bool> m_bandVisibility;
    QDateTime m_now;
};

} // namespace pavrel::report
